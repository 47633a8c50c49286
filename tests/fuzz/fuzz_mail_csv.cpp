// The mail CSV import: any bytes read without failing; every imported value can be stored in the
// Windows-1252 database, comes back unchanged from its line format and holds no line break; no more
// records than lines; and the records come back unchanged from export and import.
#include "FuzzCheck.h"
#include "output/MailCsv.h"
#include "platform/TextFile.h"
#include "platform/Windows1252.h"
#include "records/FieldCatalog.h"
#include "records/RecordLineFormat.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The database's separator decides which values its lines cannot carry.
    const QChar separator = QChar(char16_t(size % 3 == 0 ? u'|' : size % 3 == 1 ? u';' : u'\t'));
    const MailCsv::Import import = MailCsv::read(bytes, separator);

    // A line ends at LF, CR LF or a CR alone; in UTF-16 every such character still holds one of these bytes.
    qsizetype lines = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        lines += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
    FUZZ_CHECK(import.records.size() + import.refused.size() <= lines + 1);

    QList<AddressRecord> carried;
    for (const AddressRecord& r : import.records) {
        for (int field : {Field::NachnameFirma, Field::Vorname, Field::PeMail}) {
            FUZZ_CHECK(Windows1252::canEncode(r.field(field)));
            FUZZ_CHECK(RecordLineFormat::roundTrips(r.field(field), separator));
            FUZZ_CHECK(!r.field(field).contains(u'\n') && !r.field(field).contains(u'\r'));
        }
        FUZZ_CHECK(r.field(Field::GeMail).isEmpty() && r.field(Field::Geburtstag).isEmpty());
        if (!r.field(Field::PeMail).isEmpty() &&
            !(r.field(Field::Vorname).isEmpty() && r.field(Field::NachnameFirma).isEmpty()))
            carried.append(r);
    }

    QByteArray exported;
    FUZZ_CHECK(TextFile::encodeLines(MailCsv::exportLines(carried), exported).isEmpty());
    const MailCsv::Import again = MailCsv::read(exported, separator);
    // Every exported line comes back, as a record or as a line left out with its reason.
    FUZZ_CHECK(again.records.size() + again.refused.size() == carried.size());
    // Windows-1252 text that reads as plausible UTF-8 (such as "Ã¤") is taken for UTF-8: the price of
    // reading what current mail programs write. Only the other files must come back unchanged.
    if (again.encoding != TextEncoding::Encoding::Windows1252)
        return 0;
    FUZZ_CHECK(again.records.size() == carried.size());
    for (qsizetype i = 0; i < carried.size(); ++i) {
        for (int field : {Field::NachnameFirma, Field::Vorname, Field::PeMail})
            FUZZ_CHECK(again.records[i].field(field) == carried[i].field(field));
    }
    return 0;
}
