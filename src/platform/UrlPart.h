#pragma once

#include <QString>

namespace UrlPart {

// value with each of the given characters written as "%" and its two hex digits, everything else
// (blanks and umlauts included) as it is: a value put into a URL that way cannot change its structure.
inline QString escaped(const QString& value, QStringView characters)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (characters.contains(c))
            out += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

} // namespace UrlPart
