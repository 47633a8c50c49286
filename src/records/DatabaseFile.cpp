#include "DatabaseFile.h"

#include "FieldCatalog.h"
#include "RecordLineFormat.h"
#include "platform/TextFile.h"
#include "platform/Windows1252.h"

namespace DatabaseFile {

Content parse(QStringView text, QChar separator)
{
    Content content;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = size;
        qsizetype lineEnd = end;
        if (lineEnd > start && text[lineEnd - 1] == u'\r')
            --lineEnd;
        QStringList fields = RecordLineFormat::parseLine(text.sliced(start, lineEnd - start), separator);
        start = end + 1;

        if (fields.constFirst() == Field::kOldHeaderName) {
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

QString serialize(const QList<AddressRecord>& records, QChar separator, QByteArray& bytes)
{
    QString text;
    qsizetype estimate = 0;
    for (const AddressRecord& r : records) {
        estimate += 31;
        for (const QString& f : r.fields())
            estimate += f.size();
    }
    text.reserve(estimate + estimate / 16);
    for (const AddressRecord& r : records) {
        text += RecordLineFormat::formatLine(r, separator);
        text += u"\r\n";
    }
    if (!Windows1252::encode(text, bytes)) {
        bytes.clear();
        return Windows1252::unencodableCharacters(text);
    }
    return {};
}

bool write(const QString& path, const QList<AddressRecord>& records, QChar separator, QString* error)
{
    QByteArray bytes;
    const QString missing = serialize(records, separator, bytes);
    if (!missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("Zeichen ohne Windows-1252-Entsprechung: %1").arg(missing);
        return false;
    }
    return TextFile::writeAtomically(path, bytes, error);
}

bool createEmpty(const QString& path, QString* error)
{
    return TextFile::writeAtomically(path, QByteArray(29, '|') + "\r\n", error);
}

} // namespace DatabaseFile
