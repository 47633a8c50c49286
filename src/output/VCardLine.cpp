#include "VCardLine.h"

namespace VCardLine {

QString unescapeText(QStringView value, bool withLineBreaks)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[i + 1];
        if (next == u'\\' || next == u',' || next == u';') {
            out += next;
            ++i;
        } else if (withLineBreaks && (next == u'n' || next == u'N')) {
            out += u'\n';
            ++i;
        } else if (!withLineBreaks && (next == u'<' || next == u'>')) {
            out += next;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList splitComponents(QStringView value)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\') {
            ++i;
        } else if (value[i] == u';') {
            parts.append(value.sliced(start, i - start).toString());
            start = i + 1;
        }
    }
    parts.append(value.sliced(start).toString());
    return parts;
}

} // namespace VCardLine
