// The vCard reader: any bytes are read without failing; every line that is BEGIN:VCARD alone starts a card
// (no value's soft line break swallows it; a line that starts with a blank is a fold, part of the value
// before it) unless a 2.1 AGENT may nest it; every imported record
// has its 30 fields, each one storable in the Windows-1252 database and given back by its line format; and
// what the reader returns comes back unchanged after an export as 4.0 or 3.0 and a second import, with
// nothing refused, nothing added to a note and no quote replaced. A server's card with a record written over
// it is always readable, and one of 3.0 or 4.0 (what CardDAV servers keep) keeps what the record has no
// field for without saying it twice: after one such round the record and the card stay as they are,
// however often it goes up and comes down again.
#include "FuzzCheck.h"
#include "carddav/CardMerge.h"
#include "output/VCardReader.h"
#include "output/VCardWriter.h"
#include "platform/Windows1252.h"
#include "records/RecordLineFormat.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The separator the database is configured with changes which values need their quotes replaced.
    const QChar separator = QChar(char16_t(size % 3 == 0 ? u'|' : size % 3 == 1 ? u';' : u'\t'));
    const VCardReader::Import import = VCardReader::read(bytes, separator);

    FUZZ_CHECK(import.records.size() + import.refused.size() <= import.cards);
    FUZZ_CHECK(import.unended.size() <= import.cards);
    // UTF-16 files are read as other lines; an AGENT may nest a card.
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF") && !bytes.toUpper().contains("AGENT")) {
        const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
        qsizetype begins = 0;
        for (const QByteArray& line : QByteArray(text).replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
            const bool folded = line.startsWith(' ') || line.startsWith('\t');
            const QList<QByteArray> parts = line.split(':');
            if (!folded && parts.size() == 2 && parts[0].trimmed().toUpper() == "BEGIN" &&
                parts[1].trimmed().toUpper() == "VCARD")
                ++begins;
        }
        FUZZ_CHECK(import.cards >= begins);
    }
    FUZZ_CHECK(import.noted.size() <= import.records.size());
    FUZZ_CHECK(import.requoted.size() <= import.records.size());
    for (const AddressRecord& record : import.records) {
        FUZZ_CHECK(record.storedFieldCount() == AddressRecord::kFieldCount);
        bool any = false;
        for (const QString& field : record.fields()) {
            FUZZ_CHECK(Windows1252::canEncode(field));
            FUZZ_CHECK(RecordLineFormat::roundTrips(field, separator));
            any = any || !field.isEmpty();
        }
        FUZZ_CHECK(any);
        FUZZ_CHECK(RecordLineFormat::parseLine(RecordLineFormat::formatLine(record, separator), separator) ==
                   record.fields());
    }

    for (const VCardWriter::Version version : {VCardWriter::Version::V4_0, VCardWriter::Version::V3_0}) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        FUZZ_CHECK(VCardWriter::write(import.records, version, out, nullptr));
        const VCardReader::Import again = VCardReader::read(out.data(), separator);
        FUZZ_CHECK(again.refused.isEmpty());
        FUZZ_CHECK(again.noted.isEmpty());
        FUZZ_CHECK(again.requoted.isEmpty());
        FUZZ_CHECK(again.cards == import.records.size());
        FUZZ_CHECK(again.records == import.records);
    }

    const VCardReader::Card server = VCardReader::readCard(bytes, separator);
    if (server.record) {
        const QString uid = QStringLiteral("fuzz-uid");
        const VCardReader::Card once =
            VCardReader::readCard(CardMerge::merged(server, *server.record, uid, separator), separator);
        FUZZ_CHECK(once.record.has_value());
        FUZZ_CHECK(once.uid == uid);
        const bool v21 = std::any_of(server.properties.cbegin(), server.properties.cend(), [](const auto& p) {
            return p.name == "VERSION" && !p.value.trimmed().startsWith('3') && !p.value.trimmed().startsWith('4');
        });
        if (v21 || bytes.toUpper().contains("AGENT"))
            return 0;
        const VCardReader::Card twice =
            VCardReader::readCard(CardMerge::merged(once, *once.record, uid, separator), separator);
        FUZZ_CHECK(twice.record.has_value());
        FUZZ_CHECK(twice.record->fields() == once.record->fields());
        FUZZ_CHECK(twice.keptProperties.size() == once.keptProperties.size());
    }
    return 0;
}
