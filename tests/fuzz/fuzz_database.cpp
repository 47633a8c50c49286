// The database reader on arbitrary bytes: it never fails, every record has at least 30 fields, and what
// the writer makes of the records reads back as the same records.
#include "FuzzCheck.h"
#include "records/DatabaseFile.h"
#include "records/FieldCatalog.h"
#include "records/RecordLineFormat.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the separator, so quoting is exercised with "|" and with others.
    const QChar separator = data[0] % 2 ? QChar(u'|') : QChar(u';');
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const DatabaseFile::Content content = DatabaseFile::parse(bytes, separator);
    bool allRoundTrip = true;
    for (const AddressRecord& record : content.records) {
        FUZZ_CHECK(record.storedFieldCount() >= AddressRecord::kFieldCount);
        FUZZ_CHECK(record.field(Field::NachnameFirma) != Field::kOldHeaderName);
        for (const QString& field : record.fields())
            allRoundTrip = allRoundTrip && RecordLineFormat::roundTrips(field, separator);
    }
    FUZZ_CHECK(!content.wasEmpty || content.records.isEmpty());

    QByteArray written;
    const QString missing = DatabaseFile::serialize(content.records, separator, written);
    FUZZ_CHECK(missing.isEmpty()); // everything read from Windows-1252 can be written back
    if (allRoundTrip) {
        const DatabaseFile::Content again = DatabaseFile::parse(written, separator);
        FUZZ_CHECK(again.records == content.records);
        FUZZ_CHECK(!again.oldFormatLoaded);
    }
    return 0;
}
