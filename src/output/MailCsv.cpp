#include "MailCsv.h"

#include "platform/TextFile.h"
#include "platform/Windows1252.h"
#include "records/FieldCatalog.h"
#include "records/RecordLineFormat.h"

#include <QStringDecoder>

#include <algorithm>

namespace MailCsv {

namespace {

bool isUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    if (!beyondAscii)
        return false;
    // Stateless, so a sequence cut off at the end counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// A spreadsheet program (the window opens the file at once) runs a cell starting with one of these as a
// formula, with whatever the cell says.
bool startsFormula(QStringView value)
{
    return !value.isEmpty() && QStringView(u"=+-@\t\r").contains(value.front());
}

// One value as a cell: a leading apostrophe marks a formula start as text, as spreadsheet programs do;
// quotes as RFC 4180 has them, so a ";" or a quote in a name does not shift the columns.
QString cell(const QString& value)
{
    QString text = value;
    // An apostrophe already there is doubled, so the import takes exactly one away again.
    if (startsFormula(text) || (text.startsWith(u'\'') && startsFormula(QStringView(text).sliced(1))))
        text.prepend(u'\'');
    if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

// What cell() did to a formula start, undone.
QString fromCell(const QString& value)
{
    if (!value.startsWith(u'\''))
        return value;
    const QStringView rest = QStringView(value).sliced(1);
    if (startsFormula(rest) || (rest.startsWith(u'\'') && startsFormula(rest.sliced(1))))
        return value.sliced(1);
    return value;
}

} // namespace

QStringList exportLines(const QList<AddressRecord>& records)
{
    QStringList out = {QStringLiteral("Vorname;Nachname;E-Mail-Adresse")};
    for (const AddressRecord& r : records) {
        const QString first = r.field(Field::Vorname);
        const QString last = r.field(Field::NachnameFirma);
        if (const QString mail = r.field(Field::PeMail); !mail.isEmpty())
            out.append(cell(first) + u';' + cell(last) + u';' + cell(mail));
        if (const QString mail = r.field(Field::GeMail); !mail.isEmpty())
            out.append(cell(first + QStringLiteral(" (gesch)")) + u';' + cell(last) + u';' + cell(mail));
    }
    return out;
}

QStringList splitLine(const QString& line)
{
    if (line.isEmpty())
        return {};
    QStringList fields;
    qsizetype at = 0;
    for (;;) {
        QString field;
        if (at < line.size() && line[at] == u'"') {
            // Quoted: runs to the closing quote, and two quotes inside stand for one (RFC 4180).
            ++at;
            for (;;) {
                const qsizetype close = line.indexOf(u'"', at);
                if (close < 0) {
                    field += QStringView(line).sliced(at);
                    at = line.size();
                    break;
                }
                field += QStringView(line).sliced(at, close - at);
                at = close + 1;
                if (at < line.size() && line[at] == u'"') {
                    field += u'"';
                    ++at;
                    continue;
                }
                break;
            }
        }
        const qsizetype separator = line.indexOf(u';', at);
        const qsizetype end = separator < 0 ? line.size() : separator;
        field += line.mid(at, end - at);
        fields.append(field);
        if (separator < 0)
            return fields;
        at = separator + 1;
    }
}

Import read(const QByteArray& bytes, QChar separator)
{
    Import result;
    result.readAsUtf8 = isUtf8(bytes);
    QString text;
    if (result.readAsUtf8) {
        text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    } else {
        text = Windows1252::decode(bytes);
    }
    static const QStringList columns = {QStringLiteral("Vorname"), QStringLiteral("Nachname"),
                                        QStringLiteral("E-Mail-Adresse")};
    const QStringList lines = TextFile::splitLines(text);
    bool headerSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringList fields = splitLine(lines[i]);
        if (fields.isEmpty())
            continue;
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        while (fields.size() < 3)
            fields.append(QString());
        for (int f = 0; f < 3; ++f)
            fields[f] = fromCell(fields[f]);
        QStringList problems;
        for (int f = 0; f < 3; ++f) {
            if (const QString refused = Windows1252::unencodableCharacters(fields[f]); !refused.isEmpty()) {
                problems.append(QStringLiteral("Feld %1: \"%2\"").arg(columns[f], refused));
            } else if (const auto obstacle = RecordLineFormat::obstacle(fields[f], separator);
                       obstacle != RecordLineFormat::Obstacle::None) {
                // Stored anyway, the value would shift the record's fields at the next load.
                problems.append(QStringLiteral("Feld %1: %2 in \"%3\"")
                                    .arg(columns[f], RecordLineFormat::describe(obstacle, separator), fields[f]));
            }
        }
        if (!problems.isEmpty()) {
            result.refused.append(QStringLiteral("Zeile %1, ").arg(i + 1) + problems.join(QStringLiteral(", ")) +
                                  QStringLiteral(" kann nicht gespeichert werden"));
            continue;
        }
        AddressRecord record;
        record.setField(Field::NachnameFirma, fields[1]);
        record.setField(Field::Vorname, fields[0]);
        record.setField(Field::PeMail, fields[2]);
        result.records.append(record);
    }
    return result;
}

} // namespace MailCsv
