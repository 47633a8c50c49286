// The mail CSV import: any bytes read without failing; every imported value can be stored in the
// Windows-1252 database and comes back unchanged from its line format; no more records than data lines;
// and records whose values the CSV format can carry come back unchanged from export and import.
#include "FuzzCheck.h"
#include "output/MailCsv.h"
#include "platform/TextFile.h"
#include "platform/Windows1252.h"
#include "records/FieldCatalog.h"
#include "records/RecordLineFormat.h"

#include <QByteArray>

namespace {

// The import reads line by line, so only a line break stays beyond what a cell can carry.
bool carriable(const QString& value)
{
    return !value.contains(u'\n') && !value.contains(u'\r');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The database's separator decides which values its lines cannot carry.
    const QChar separator = QChar(char16_t(size % 3 == 0 ? u'|' : size % 3 == 1 ? u';' : u'\t'));
    const MailCsv::Import import = MailCsv::read(bytes, separator);

    qsizetype lines = 0;
    for (const char c : bytes)
        lines += c == '\n';
    FUZZ_CHECK(import.records.size() + import.refused.size() <= lines + 1);

    QList<AddressRecord> carried;
    for (const AddressRecord& r : import.records) {
        for (int field : {Field::NachnameFirma, Field::Vorname, Field::PeMail}) {
            FUZZ_CHECK(Windows1252::canEncode(r.field(field)));
            FUZZ_CHECK(RecordLineFormat::roundTrips(r.field(field), separator));
        }
        FUZZ_CHECK(r.field(Field::GeMail).isEmpty() && r.field(Field::Geburtstag).isEmpty());
        if (carriable(r.field(Field::NachnameFirma)) && carriable(r.field(Field::Vorname)) &&
            carriable(r.field(Field::PeMail)) && !r.field(Field::PeMail).isEmpty() &&
            !(r.field(Field::Vorname).isEmpty() && r.field(Field::NachnameFirma).isEmpty()))
            carried.append(r);
    }

    QByteArray exported;
    FUZZ_CHECK(TextFile::encodeLines(MailCsv::exportLines(carried), exported).isEmpty());
    const MailCsv::Import again = MailCsv::read(exported, separator);
    // Every exported line comes back, as a record or as a line left out with its reason.
    FUZZ_CHECK(again.records.size() + again.refused.size() == carried.size());
    // Windows-1252 text that happens to be valid UTF-8 (such as "Ã¤") is taken for UTF-8: the price of
    // reading what current mail programs write. Only the other files must come back unchanged.
    if (again.readAsUtf8)
        return 0;
    FUZZ_CHECK(again.records.size() == carried.size());
    for (qsizetype i = 0; i < carried.size(); ++i) {
        for (int field : {Field::NachnameFirma, Field::Vorname, Field::PeMail})
            FUZZ_CHECK(again.records[i].field(field) == carried[i].field(field));
    }
    return 0;
}
