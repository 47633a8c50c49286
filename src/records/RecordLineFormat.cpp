/*
 * Splits a line of text into fields and joins fields back into a line, and names why a field could
 * not make that trip unchanged. Splitting goes through FieldCursor. Joining encloses in quotes any
 * field that holds the separator. For a record, the bytes kept beyond field 30 begin with the
 * separator they were read with. They are appended as they are when that separator matches, and
 * otherwise split by it and joined again with this one.
 */
#include "RecordLineFormat.h"

#include "platform/Windows1252.h"

namespace RecordLineFormat {

QStringList parseLine(QStringView line, QChar separator)
{
    QStringList fields;
    FieldCursor cursor(line, separator);
    for (QStringView field; cursor.next(field);)
        fields.append(field.toString());
    return fields;
}

QString formatLine(const QStringList& fields, QChar separator)
{
    // Reserves enough in one go: one character per separator (the field count is one more than
    // needed) plus two quotes per field. For "a" and "b" that is 2 + 3 + 3 = 8 characters.
    qsizetype length = fields.size();
    for (const QString& f : fields)
        length += f.size() + 2;
    QString line;
    line.reserve(length);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        const QString& f = fields[i];
        // Quotes inside the field are not escaped, so obstacle reports any field holding both a
        // quote and the separator.
        if (f.contains(separator)) {
            line += u'"';
            line += f;
            line += u'"';
        } else {
            line += f;
        }
    }
    return line;
}

QString formatLine(const AddressRecord& record, QChar separator)
{
    QString line = formatLine(record.fields(), separator);
    const QByteArrayView beyond = record.fieldsBeyond();
    if (beyond.isEmpty())
        return line;
    const QString own = Windows1252::decode(beyond.first(1));
    // The first byte already is this separator, so it joins field 30 to the kept bytes unchanged.
    if (own.front() == separator)
        return line + Windows1252::decode(beyond);
    // Kept with another separator than this line's: read with the one they came with, written with this one.
    FieldCursor cursor(QByteArrayView(beyond).sliced(1), beyond.front());
    // For example, ";a;b" written with "|": the cursor reads "a;b" with ';' and the line gets
    // "|a|b".
    QStringList fields;
    for (QByteArrayView field; cursor.next(field);)
        fields.append(Windows1252::decode(field));
    return line + separator + formatLine(fields, separator);
}

Obstacle obstacle(QStringView field, QChar separator)
{
    // One pass: every field of the list goes through here on each save.
    bool quote = false;
    bool holdsSeparator = false;
    for (const QChar c : field) {
        // A line break returns at once, ahead of every other obstacle.
        if (c == u'\n' || c == u'\r')
            return Obstacle::LineBreak;
        quote = quote || c == u'"';
        holdsSeparator = holdsSeparator || c == separator;
    }
    // A leading quote is an obstacle on its own, even without the separator, because the cursor
    // reads such a field as quoted.
    if (field.startsWith(u'"'))
        return Obstacle::LeadingQuote;
    return quote && holdsSeparator ? Obstacle::QuoteWithSeparator : Obstacle::None;
}

QString describe(Obstacle obstacle, QChar separator)
{
    // None, and any value outside the enum, give an empty string.
    switch (obstacle) {
    case Obstacle::None:
        break;
    case Obstacle::LineBreak:
        return QStringLiteral("Zeilenumbruch");
    case Obstacle::LeadingQuote:
        return QStringLiteral("Anführungszeichen (\") am Anfang");
    case Obstacle::QuoteWithSeparator:
        return QStringLiteral("Anführungszeichen (\") zusammen mit dem Trennzeichen (%1)").arg(separator);
    }
    return {};
}

} // namespace RecordLineFormat
