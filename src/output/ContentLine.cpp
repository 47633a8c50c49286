#include "ContentLine.h"

namespace ContentLine {

namespace {

constexpr qsizetype kMaxOctets = 75;

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

QString escapeText(QStringView value, bool dropControls)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' || c == u',' || c == u';') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            out += QStringLiteral("\\n");
            if (i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (!dropControls || c == u'\t' || (c.unicode() >= 0x20 && c.unicode() != 0x7f)) {
            out += c;
        }
    }
    return out;
}

QByteArray fold(QByteArrayView line)
{
    QByteArray out;
    out.reserve(line.size() + line.size() / 70 * 3 + 2);
    qsizetype pos = 0;
    qsizetype room = kMaxOctets;
    while (line.size() - pos > room) {
        qsizetype cut = pos + room;
        // Back to the start of the character that would be split; a sequence is at most four bytes.
        while (cut > pos && isContinuationByte(line[cut]))
            --cut;
        if (cut == pos)
            cut = pos + room; // not UTF-8 after all: cut where the limit is
        out += line.sliced(pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        room = kMaxOctets - 1; // the blank that starts the continuation counts
    }
    out += line.sliced(pos);
    out += "\r\n";
    return out;
}

} // namespace ContentLine
