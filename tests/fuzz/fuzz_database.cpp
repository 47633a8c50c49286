// The database reader on arbitrary bytes: it never fails, every record has at least 30 fields, none is
// taken for an old header line, no field holds what the line format cannot carry (a CR ends a line), and
// so the writer accepts every record read and what it writes reads back as the same records. Fields beyond
// 30 are kept as their line's bytes. A reader that selects rows and fields gets the same records, less
// the rows and fields it left out; search texts folded from the bytes are those of the records.
#include "FuzzCheck.h"
#include "records/DatabaseFile.h"
#include "records/FieldCatalog.h"
#include "records/RecordLineFormat.h"
#include "records/SearchText.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the separator, so quoting is exercised with "|" and with others.
    const QChar separator = data[0] % 2 ? QChar(u'|') : QChar(u';');
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const DatabaseFile::Content content = DatabaseFile::parse(bytes, separator);
    for (const AddressRecord& record : content.records) {
        FUZZ_CHECK(record.storedFieldCount() >= AddressRecord::kFieldCount);
        FUZZ_CHECK(!(record.field(1) == u"Nachname/Firma" && record.field(2) == u"Vorname" &&
                     record.field(3) == u"Strasse" && record.field(4) == u"PLZ" && record.field(5) == u"Wohnort"));
        for (const QString& field : record.fields())
            FUZZ_CHECK(RecordLineFormat::roundTrips(field, separator));
        // Fields beyond 30 are kept as the bytes of their line: from its separator on, no line break.
        const QByteArrayView beyond = record.fieldsBeyond();
        FUZZ_CHECK(beyond.isEmpty() || beyond.front() == char(separator.unicode()));
        FUZZ_CHECK(!beyond.contains('\n') && !beyond.contains('\r'));
    }
    FUZZ_CHECK(!content.wasEmpty || content.records.isEmpty());

    // Some fields, of the rows whose first field has an even length (the raw bytes count as the text does).
    const DatabaseFile::FieldMask fields = (0x2AAAAAAAu >> (data[0] % 4 / 2)) & DatabaseFile::kAllFields;
    const DatabaseFile::Content selected = DatabaseFile::parse(
        bytes, separator, {fields, [](std::span<const QByteArrayView> raw) { return raw.front().size() % 2 == 0; }});
    QList<AddressRecord> expected;
    for (const AddressRecord& record : content.records) {
        if (record.fieldView(1).size() % 2 != 0)
            continue;
        QStringList kept = record.fields();
        for (int i = 0; i < AddressRecord::kFieldCount; ++i) {
            if (!(fields & (1u << i)))
                kept[i].clear();
        }
        expected.append(AddressRecord(kept));
    }
    FUZZ_CHECK(selected.records == expected);
    FUZZ_CHECK(selected.wasEmpty == content.wasEmpty && selected.oldFormatLoaded == content.oldFormatLoaded);

    DatabaseFile::Selection searched;
    searched.searchTexts = true;
    const DatabaseFile::Content withTexts = DatabaseFile::parse(bytes, separator, searched);
    FUZZ_CHECK(withTexts.records == content.records);
    for (const AddressRecord& record : withTexts.records)
        FUZZ_CHECK(record.searchText() == QByteArrayView(SearchText::of(record)));

    QByteArray written;
    const QString refused = DatabaseFile::serialize(content.records, separator, written);
    FUZZ_CHECK(refused.isEmpty()); // everything read from Windows-1252 can be written back
    const DatabaseFile::Content again = DatabaseFile::parse(written, separator);
    FUZZ_CHECK(again.records == content.records);
    FUZZ_CHECK(!again.oldFormatLoaded);
    return 0;
}
