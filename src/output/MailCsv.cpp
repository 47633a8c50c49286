#include "MailCsv.h"

#include "platform/TextEncoding.h"
#include "platform/Windows1252.h"
#include "records/FieldCatalog.h"
#include "records/RecordLineFormat.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace MailCsv {

namespace {

// A spreadsheet program (the window opens the file at once) runs a cell starting with one of these as a
// formula, with whatever the cell says.
bool startsFormula(QStringView value)
{
    return !value.isEmpty() && QStringView(u"=+-@\t\r").contains(value.front());
}

// One value as a cell, appended to line: a leading apostrophe marks a formula start as text, as
// spreadsheet programs do; quotes as RFC 4180 has them, so a ";" or a quote in a name does not shift
// the columns. suffix belongs to the value (" (gesch)").
void appendCell(QString& line, QStringView value, QStringView suffix = {})
{
    const qsizetype start = line.size();
    // An apostrophe already there is doubled, so the import takes exactly one away again.
    const QStringView whole = value.isEmpty() ? suffix : value;
    if (startsFormula(whole) || (whole.startsWith(u'\'') && startsFormula(whole.sliced(1))))
        line += u'\'';
    line += value;
    line += suffix;
    const QStringView text = QStringView(line).sliced(start);
    if (std::none_of(text.cbegin(), text.cend(),
                     [](QChar c) { return c == u';' || c == u'"' || c == u'\n' || c == u'\r'; }))
        return;
    QString quoted = text.toString().replace(u'"', QStringLiteral("\"\""));
    line.truncate(start);
    line += u'"';
    line += quoted;
    line += u'"';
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

void exportLines(const QList<AddressRecord>& records, const TextFile::LineSink& line)
{
    line(u"Vorname;Nachname;E-Mail-Adresse");
    QString text;
    const auto write = [&](const AddressRecord& r, QStringView mail, QStringView suffix) {
        if (mail.isEmpty())
            return;
        text.resize(0); // keeps its capacity, unlike clear()
        appendCell(text, r.fieldView(Field::Vorname), suffix);
        text += u';';
        appendCell(text, r.fieldView(Field::NachnameFirma));
        text += u';';
        appendCell(text, mail);
        line(text);
    };
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i + 4 < records.size())
            records[i + 4].prefetch();
        write(records[i], records[i].fieldView(Field::PeMail), {});
        write(records[i], records[i].fieldView(Field::GeMail), u" (gesch)");
    }
}

QStringList exportLines(const QList<AddressRecord>& records)
{
    QStringList out;
    exportLines(records, [&out](QStringView line) { out.append(line.toString()); });
    return out;
}

QStringList splitLine(QStringView line, qsizetype maxFields)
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
                    field += line.sliced(at);
                    at = line.size();
                    break;
                }
                field += line.sliced(at, close - at);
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
        field += line.sliced(at, end - at);
        fields.append(field);
        if (separator < 0 || fields.size() == maxFields)
            return fields;
        at = separator + 1;
    }
}

namespace {

// Calls take(line, number) for each line of text, numbered from 1 as an editor shows them: a line ends at
// LF, CR LF or a CR alone (CR CR LF is a line and an empty one), so a CR never stays inside a value.
template <typename View, typename Take> void forEachLine(View text, Take take)
{
    qsizetype number = 0;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        take(text.sliced(start, i - start), ++number);
        if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        take(text.sliced(start), ++number);
}

// NUL and other control characters (a tab aside) are never part of a name or an address: such a line
// comes from a file that is not text, or not in the encoding it was read in.
bool holdsControlCharacters(QStringView line)
{
    return std::any_of(line.begin(), line.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F);
    });
}

// ";;", what spreadsheets write for an empty row, judged before anything is decoded or built for it.
template <typename View> bool onlyEmptyCells(View line)
{
    return std::all_of(line.begin(), line.end(), [](auto c) { return c == ';' || c == ' ' || c == '\t'; });
}

class LineImport
{
public:
    LineImport(Import& result, QChar separator) : m_result(result), m_separator(separator) {}

    // Lines after the header that hold no value: nothing to decode.
    template <typename View> bool passesOver(View line) const
    {
        return line.isEmpty() || (m_headerSeen && onlyEmptyCells(line));
    }

    // notUtf8: the line held bytes that are no UTF-8 in a file read as UTF-8.
    void take(QString line, qsizetype number, bool notUtf8 = false)
    {
        if (line.isEmpty())
            return;
        if (!m_headerSeen) {
            m_headerSeen = true;
            return;
        }
        if (notUtf8) {
            m_result.refused.append(QStringLiteral("Zeile %1 enthält Bytes, die kein UTF-8 sind (die übrige Datei "
                                                   "ist UTF-8) und wird nicht übernommen")
                                        .arg(number));
            return;
        }
        if (holdsControlCharacters(line)) {
            m_result.refused.append(
                QStringLiteral("Zeile %1 enthält Steuerzeichen und ist kein Text; sie wird nicht übernommen")
                    .arg(number));
            return;
        }
        // Accents written as a letter and a combining mark (as macOS exports) join into the letters the
        // database can hold.
        if (!Windows1252::canEncode(line))
            line = line.normalized(QString::NormalizationForm_C);
        QStringList fields = splitLine(line, 3);
        while (fields.size() < 3)
            fields.append(QString());
        if (std::all_of(fields.cbegin(), fields.cend(), [](const QString& f) { return f.trimmed().isEmpty(); }))
            return;
        for (QString& field : fields)
            field = fromCell(field);
        QStringList problems;
        for (int f = 0; f < 3; ++f) {
            if (const QString refused = Windows1252::unencodableCharacters(fields[f]); !refused.isEmpty()) {
                problems.append(QStringLiteral("Feld %1: \"%2\"").arg(columns()[f], refused));
            } else if (const auto obstacle = RecordLineFormat::obstacle(fields[f], m_separator);
                       obstacle != RecordLineFormat::Obstacle::None) {
                // Stored anyway, the value would shift the record's fields at the next load.
                problems.append(QStringLiteral("Feld %1: %2 in \"%3\"")
                                    .arg(columns()[f], RecordLineFormat::describe(obstacle, m_separator), fields[f]));
            }
        }
        if (!problems.isEmpty()) {
            m_result.refused.append(QStringLiteral("Zeile %1, ").arg(number) + problems.join(QStringLiteral(", ")) +
                                    QStringLiteral(" kann nicht gespeichert werden"));
            return;
        }
        std::array<QStringView, AddressRecord::kFieldCount> values;
        values[Field::NachnameFirma - 1] = fields[1];
        values[Field::Vorname - 1] = fields[0];
        values[Field::PeMail - 1] = fields[2];
        m_result.records.append(AddressRecord(values));
    }

private:
    static const QStringList& columns()
    {
        static const QStringList names = {QStringLiteral("Vorname"), QStringLiteral("Nachname"),
                                          QStringLiteral("E-Mail-Adresse")};
        return names;
    }

    Import& m_result;
    QChar m_separator;
    bool m_headerSeen = false;
};

} // namespace

Import read(const QByteArray& bytes, QChar separator)
{
    Import result;
    const TextEncoding::Guess guess = TextEncoding::guess(bytes);
    result.encoding = guess.encoding;
    const QByteArrayView body = QByteArrayView(bytes).sliced(guess.byteOrderMarkSize);
    LineImport lines(result, separator);
    // Line by line, so memory follows the records made, not the file's lines.
    switch (guess.encoding) {
    case TextEncoding::Encoding::Utf16LE:
    case TextEncoding::Encoding::Utf16BE: {
        QStringDecoder decoder(guess.encoding == TextEncoding::Encoding::Utf16LE ? QStringDecoder::Utf16LE
                                                                                 : QStringDecoder::Utf16BE,
                               QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(body);
        forEachLine(QStringView(text),
                    [&](QStringView line, qsizetype number) { lines.take(line.toString(), number); });
        break;
    }
    case TextEncoding::Encoding::Utf8:
        forEachLine(body, [&](QByteArrayView line, qsizetype number) {
            if (lines.passesOver(line))
                return;
            QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
            QString text = decoder.decode(line);
            lines.take(std::move(text), number, decoder.hasError());
        });
        break;
    case TextEncoding::Encoding::Windows1252:
        forEachLine(body, [&](QByteArrayView line, qsizetype number) {
            if (!lines.passesOver(line))
                lines.take(Windows1252::decode(line), number);
        });
        break;
    }
    return result;
}

} // namespace MailCsv
