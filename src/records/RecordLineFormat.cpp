#include "RecordLineFormat.h"

namespace RecordLineFormat {

QStringList parseLine(QStringView line, QChar separator)
{
    QStringList fields;
    const qsizetype size = line.size();
    qsizetype pos = 0;
    for (;;) {
        if (pos < size && line[pos] == u'"') {
            const qsizetype close = line.indexOf(u'"', pos + 1);
            if (close < 0) {
                fields.append(line.sliced(pos + 1).toString());
                break;
            }
            fields.append(line.sliced(pos + 1, close - pos - 1).toString());
            // Whatever stands between the closing quote and the next separator is dropped.
            const qsizetype next = line.indexOf(separator, close + 1);
            if (next < 0)
                break;
            pos = next + 1;
        } else {
            const qsizetype next = line.indexOf(separator, pos);
            if (next < 0) {
                fields.append(line.sliced(pos).toString());
                break;
            }
            fields.append(line.sliced(pos, next - pos).toString());
            pos = next + 1;
        }
    }
    return fields;
}

QString formatLine(const QStringList& fields, QChar separator)
{
    qsizetype length = fields.size();
    for (const QString& f : fields)
        length += f.size() + 2;
    QString line;
    line.reserve(length);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        const QString& f = fields[i];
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

Obstacle obstacle(QStringView field, QChar separator)
{
    // One pass: every field of the list goes through here on each save.
    bool quote = false;
    bool holdsSeparator = false;
    for (const QChar c : field) {
        if (c == u'\n' || c == u'\r')
            return Obstacle::LineBreak;
        quote = quote || c == u'"';
        holdsSeparator = holdsSeparator || c == separator;
    }
    if (field.startsWith(u'"'))
        return Obstacle::LeadingQuote;
    return quote && holdsSeparator ? Obstacle::QuoteWithSeparator : Obstacle::None;
}

QString describe(Obstacle obstacle, QChar separator)
{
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
