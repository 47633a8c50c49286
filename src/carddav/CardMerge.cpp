#include "CardMerge.h"

#include "output/ContentLine.h"
#include "output/VCardWriter.h"
#include "records/FieldCatalog.h"

namespace CardMerge {

QString noteWithoutKeptLines(const QString& note, const QStringList& keptLines)
{
    QStringList lines = note.split(VCardWriter::kNoteLineBreak);
    // From the end: the reader appends its lines after the card's own note, which may hold the same text.
    for (const QString& kept : keptLines) {
        const qsizetype at = lines.lastIndexOf(kept);
        if (at >= 0)
            lines.removeAt(at);
    }
    return lines.join(VCardWriter::kNoteLineBreak);
}

QByteArray merged(const VCardReader::Card& server, const AddressRecord& record, const QString& uid)
{
    AddressRecord values = record;
    values.setField(Field::Sonstiges, noteWithoutKeptLines(record.field(Field::Sonstiges), server.keptNoteLines));
    QByteArray card =
        VCardWriter::cardWithUid(values, server.v4 ? VCardWriter::Version::V4_0 : VCardWriter::Version::V3_0, uid);
    const QByteArray end = QByteArrayLiteral("END:VCARD\r\n");
    if (card.endsWith(end))
        card.chop(end.size());
    for (const qsizetype index : server.keptProperties)
        card += ContentLine::fold(server.properties.at(index).line);
    card += end;
    return card;
}

} // namespace CardMerge
