#include "DatabaseFile.h"

#include "FieldCatalog.h"
#include "RecordLineFormat.h"
#include "platform/TextFile.h"
#include "platform/Windows1252.h"

#include <algorithm>
#include <iterator>

namespace DatabaseFile {

Content parse(QStringView text, QChar separator)
{
    Content content;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // A lone CR ends a line as well: left in a field it could never be written back, and the editors
    // cannot show it. The next of each break is looked up once, so a file without CR is not rescanned.
    qsizetype nextLf = -2;
    qsizetype nextCr = -2;
    const auto next = [&](qsizetype& cached, char16_t c) {
        if (cached != -1 && cached < start)
            cached = text.indexOf(c, start);
        return cached < 0 ? size : cached;
    };
    while (start < size) {
        const qsizetype end = std::min(next(nextLf, u'\n'), next(nextCr, u'\r'));
        QStringList fields = RecordLineFormat::parseLine(text.sliced(start, end - start), separator);
        start = end + (end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);

        if (isOldHeader(fields)) {
            content.oldFormatLoaded = true;
            continue;
        }
        // Rows from empty lines still count for the "empty list" test, so they are dropped only after it.
        if (fields.size() == 1 && fields.constFirst().isEmpty()) {
            content.records.append(AddressRecord(std::move(fields)));
            continue;
        }
        AddressRecord record(std::move(fields));
        record.padToFullWidth();
        content.records.append(std::move(record));
    }
    content.wasEmpty = content.records.isEmpty();
    content.records.removeIf([](const AddressRecord& r) { return r.storedFieldCount() == 1; });
    return content;
}

Content parse(QByteArrayView bytes, QChar separator)
{
    return parse(Windows1252::decode(bytes), separator);
}

bool isOldHeader(const QStringList& fields)
{
    if (fields.size() < qsizetype(std::size(Field::kOldHeaderCaptions)))
        return false;
    for (std::size_t i = 0; i < std::size(Field::kOldHeaderCaptions); ++i) {
        if (fields[qsizetype(i)] != QStringView(Field::kOldHeaderCaptions[i]))
            return false;
    }
    return true;
}

namespace {

// Why record cannot be stored, or empty when it can.
QString unstorable(const AddressRecord& record, QChar separator)
{
    const QStringList& fields = record.fields();
    if (isOldHeader(fields))
        return QStringLiteral("Der Datensatz \"%1\" kann nicht gespeichert werden: Mit \"%2\", \"%3\", \"%4\" und "
                              "\"%5\" in den nächsten Feldern sähe er aus wie die Überschriftzeile einer älteren "
                              "Programmversion und wäre beim nächsten Laden verschwunden.")
            .arg(fields[0], fields[1], fields[2], fields[3], fields[4]);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const RecordLineFormat::Obstacle obstacle = RecordLineFormat::obstacle(fields[i], separator);
        if (obstacle == RecordLineFormat::Obstacle::None)
            continue;
        const int number = int(i) + 1;
        const QString field = number <= AddressRecord::kFieldCount ? Field::describe(number).caption
                                                                   : QStringLiteral("Feld %1").arg(number);
        const QString name = record.field(Field::NachnameFirma);
        const QString which = number == Field::NachnameFirma ? QString()
                              : name.isEmpty()               ? QStringLiteral(" (Datensatz ohne Namen)")
                                                             : QStringLiteral(" (Datensatz \"%1\")").arg(name);
        return QStringLiteral("Der Text \"%1\" im Feld \"%2\"%3 kann in der Datenbank-Datei nicht gespeichert "
                              "werden: %4.")
            .arg(fields[i], field, which, RecordLineFormat::describe(obstacle, separator));
    }
    return {};
}

} // namespace

QString serialize(const QList<AddressRecord>& records, QChar separator, QByteArray& bytes)
{
    bytes.clear();
    QString text;
    qsizetype estimate = 0;
    for (const AddressRecord& r : records) {
        estimate += 31;
        for (const QString& f : r.fields())
            estimate += f.size();
    }
    text.reserve(estimate + estimate / 16);
    for (const AddressRecord& r : records) {
        // Written as it is, such a record would come back changed or not at all at the next load.
        if (QString reason = unstorable(r, separator); !reason.isEmpty())
            return reason;
        text += RecordLineFormat::formatLine(r, separator);
        text += u"\r\n";
    }
    if (!Windows1252::encode(text, bytes)) {
        bytes.clear();
        return QStringLiteral("Diese Zeichen kann die Datenbank-Datei nicht speichern: %1")
            .arg(Windows1252::unencodableCharacters(text));
    }
    return {};
}

bool write(const QString& path, const QList<AddressRecord>& records, QChar separator, QString* error)
{
    QByteArray bytes;
    const QString reason = serialize(records, separator, bytes);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    return TextFile::writeAtomically(path, bytes, error);
}

bool createEmpty(const QString& path, QString* error)
{
    return TextFile::writeAtomically(path, QByteArray(29, '|') + "\r\n", error);
}

} // namespace DatabaseFile
