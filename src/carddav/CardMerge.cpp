#include "CardMerge.h"

#include "output/ContentLine.h"
#include "output/VCardWriter.h"
#include "records/FieldCatalog.h"

#include <algorithm>

namespace CardMerge {

QString noteWithoutKeptLines(const QString& note, const VCardReader::Card& server)
{
    const QChar lineBreak = VCardWriter::kNoteLineBreak;
    // The reader appended its lines after the card's own note; while they stand there unchanged, exactly
    // the kept ones go.
    const QString added = server.noteLines.join(lineBreak);
    if (!added.isEmpty() && (note == added || note.endsWith(lineBreak + added))) {
        QStringList lines;
        if (note != added)
            lines.append(note.first(note.size() - added.size() - 1));
        for (qsizetype i = 0; i < server.noteLines.size(); ++i) {
            if (!server.noteLineKept.value(i))
                lines.append(server.noteLines[i]);
        }
        return lines.join(lineBreak);
    }
    // Edited since: each kept line where it still stands whole, from the end. A line may hold the
    // line-break character itself, so it is looked for between line breaks, not split at them.
    QString rest = note;
    for (auto kept = server.keptNoteLines.crbegin(); kept != server.keptNoteLines.crend(); ++kept) {
        for (qsizetype at = rest.lastIndexOf(*kept); at >= 0; at = at > 0 ? rest.lastIndexOf(*kept, at - 1) : -1) {
            const qsizetype end = at + kept->size();
            const bool startsLine = at == 0 || rest[at - 1] == lineBreak;
            const bool endsLine = end == rest.size() || rest[end] == lineBreak;
            if (!startsLine || !endsLine)
                continue;
            if (at > 0)
                rest.remove(at - 1, kept->size() + 1);
            else
                rest.remove(0, std::min(kept->size() + 1, rest.size()));
            break;
        }
    }
    return rest;
}

namespace {

// A kept property as it goes back: unchanged, but without a preference, which would let it take the
// place of the record's own value of that kind at the next read.
QByteArray keptLine(const VCardLine::Property& property)
{
    if (property.preference() > 100)
        return property.line;
    QByteArray line = property.group.isEmpty() ? property.name : property.group + '.' + property.name;
    for (const VCardLine::Parameter& parameter : property.parameters) {
        if (parameter.name == "PREF")
            continue;
        QStringList values = parameter.values;
        if (parameter.name == "TYPE")
            values.removeIf([](const QString& value) { return value.compare(u"pref", Qt::CaseInsensitive) == 0; });
        if (values.isEmpty())
            continue;
        line += ';' + parameter.name + '=';
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QByteArray value = values[i].toUtf8();
            const bool quoted = value.contains(':') || value.contains(';') || value.contains(',');
            line += (i > 0 ? "," : "") + (quoted ? '"' + QByteArray(value).replace('"', '\'') + '"' : value);
        }
    }
    return line + ':' + property.value;
}

} // namespace

QByteArray merged(const VCardReader::Card& server, const AddressRecord& record, const QString& uid, QChar separator)
{
    AddressRecord values = record;
    values.setField(Field::Sonstiges, noteWithoutKeptLines(record.field(Field::Sonstiges), server));
    QByteArray card =
        VCardWriter::cardWithUid(values, server.v4 ? VCardWriter::Version::V4_0 : VCardWriter::Version::V3_0, uid);
    const QByteArray end = QByteArrayLiteral("END:VCARD\r\n");
    if (card.endsWith(end))
        card.chop(end.size());
    const QByteArray plain = card + end;
    for (const qsizetype index : server.keptProperties)
        card += ContentLine::fold(keptLine(server.properties.at(index)));
    card += end;
    return VCardReader::readCard(card, separator).record ? card : plain;
}

} // namespace CardMerge
