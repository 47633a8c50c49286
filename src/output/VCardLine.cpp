#include "VCardLine.h"

#include "platform/Windows1252.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <utility>

namespace VCardLine {

namespace {

// --- Lines ---------------------------------------------------------------------------------------------

// Walks the physical lines of a file one at a time (a line ends at CR LF, LF or CR), so no list of them is
// ever built: a file of millions of empty lines costs nothing beyond its own bytes.
class PhysicalLines
{
public:
    explicit PhysicalLines(QByteArrayView bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_at >= m_bytes.size(); }
    QByteArrayView peek()
    {
        if (!m_peeked)
            m_peeked = scan();
        return m_peeked->line;
    }
    QByteArrayView next()
    {
        const QByteArrayView line = peek();
        m_at = m_peeked->next;
        m_peeked.reset();
        return line;
    }

private:
    struct Scanned
    {
        QByteArrayView line;
        qsizetype next = 0;
    };
    Scanned scan() const
    {
        for (qsizetype i = m_at; i < m_bytes.size(); ++i) {
            const char c = m_bytes[i];
            if (c != '\n' && c != '\r')
                continue;
            const qsizetype next = c == '\r' && i + 1 < m_bytes.size() && m_bytes[i + 1] == '\n' ? i + 2 : i + 1;
            return {m_bytes.sliced(m_at, i - m_at), next};
        }
        return {m_bytes.sliced(m_at), m_bytes.size()};
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    std::optional<Scanned> m_peeked;
};

// The colon that ends name and parameters; a quoted parameter value may hold colons and semicolons.
qsizetype headerEnd(QByteArrayView line)
{
    bool inParameters = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            quoted = c != '"';
        } else if (c == '"' && inParameters) {
            quoted = true;
        } else if (c == ';') {
            inParameters = true;
        } else if (c == ':') {
            return i;
        }
    }
    // A quote that never closes: the first colon is the best guess.
    return line.indexOf(':');
}

// Whether the line's parameters say QUOTED-PRINTABLE; nullopt while its colon has not come yet.
std::optional<bool> isQuotedPrintable(QByteArrayView line)
{
    const qsizetype end = headerEnd(line);
    if (end < 0)
        return std::nullopt;
    return line.first(end).toByteArray().toUpper().contains("QUOTED-PRINTABLE");
}

// BEGIN:VCARD and END:VCARD always start and end cards, in any letter case and with blanks around them, so
// that a value whose soft line break runs into one cannot swallow the card boundary and with it every card
// after.
bool isCardBoundary(QByteArrayView line)
{
    line = line.trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || line.sliced(colon + 1).trimmed().compare("VCARD", Qt::CaseInsensitive) != 0)
        return false;
    const QByteArrayView name = line.first(colon).trimmed();
    return name.compare("BEGIN", Qt::CaseInsensitive) == 0 || name.compare("END", Qt::CaseInsensitive) == 0;
}

// Joins folded lines: a line that starts with a blank or a tab continues the one before, that blank
// removed. A quoted-printable value that ends in "=" continues on the next line as it is (2.1's soft
// line break, which Android writes). Lines of nothing but blanks are passed over without a copy.
template <typename Handle> void forEachLogicalLine(QByteArrayView bytes, Handle handle)
{
    PhysicalLines lines(bytes);
    while (!lines.atEnd()) {
        const QByteArrayView first = lines.next();
        if (isCardBoundary(first)) {
            handle(first.toByteArray());
            continue;
        }
        const bool continued =
            !lines.atEnd() && !lines.peek().isEmpty() && (lines.peek().front() == ' ' || lines.peek().front() == '\t');
        if (first.trimmed().isEmpty() && !continued)
            continue;
        QByteArray line = first.toByteArray();
        // Decided once, when the header's colon has come: a long value is never scanned again for it, which
        // would make reading quadratic in the length of the value. Once set, the colon is in the line, so a
        // final "=" belongs to the value.
        std::optional<bool> quotedPrintable = isQuotedPrintable(line);
        while (!lines.atEnd()) {
            QByteArrayView added;
            if (line.endsWith('=') && quotedPrintable.value_or(false)) {
                if (isCardBoundary(lines.peek()))
                    break;
                line.chop(1);
                added = lines.next();
            } else if (!lines.peek().isEmpty() && (lines.peek().front() == ' ' || lines.peek().front() == '\t')) {
                // A fold continues the value whatever the line says: a note may hold the words "END:VCARD",
                // and a writer may fold just before them.
                added = lines.next().sliced(1);
            } else {
                break;
            }
            line += added;
            if (!quotedPrintable && added.contains(':'))
                quotedPrintable = isQuotedPrintable(line);
        }
        handle(std::move(line));
    }
}

// --- Parameters and properties ------------------------------------------------------------------------

// RFC 6868: "^n" a line break, "^'" a double quote, "^^" a caret.
QString caretDecoded(const QString& value)
{
    if (!value.contains(u'^'))
        return value;
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'^' && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == u'n' || next == u'N' || next == u'\'' || next == u'^') {
                out += next == u'\'' ? u'"' : next == u'^' ? u'^' : u'\n';
                ++i;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

// Splits at separator outside double quotes.
QList<QByteArrayView> splitOutsideQuotes(QByteArrayView text, char separator)
{
    QList<QByteArrayView> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == separator && !quoted) {
            parts.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.sliced(start));
    return parts;
}

Parameter parseParameter(QByteArrayView text)
{
    text = text.trimmed();
    const qsizetype equals = text.indexOf('=');
    if (equals < 0) {
        const QByteArray word = text.toByteArray().toUpper();
        static const QSet<QByteArray> encodings = {"QUOTED-PRINTABLE", "BASE64", "B", "8BIT", "7BIT"};
        if (encodings.contains(word))
            return {"ENCODING", {QString::fromLatin1(word)}};
        return {"TYPE", {QString::fromUtf8(text)}};
    }
    Parameter parameter{text.first(equals).trimmed().toByteArray().toUpper(), {}};
    for (QByteArrayView part : splitOutsideQuotes(text.sliced(equals + 1), ',')) {
        part = part.trimmed();
        if (part.size() >= 2 && part.startsWith('"') && part.endsWith('"'))
            part = part.sliced(1, part.size() - 2);
        const QString value = caretDecoded(QString::fromUtf8(part));
        // TYPE="voice,home" is one quoted value meaning two types.
        if (parameter.name == "TYPE")
            parameter.values += value.split(u',');
        else
            parameter.values += value;
    }
    return parameter;
}

std::optional<Property> parseProperty(QByteArrayView line)
{
    const qsizetype end = headerEnd(line);
    if (end < 0)
        return std::nullopt;
    const QByteArrayView header = line.first(end);
    const qsizetype nameEnd = header.indexOf(';');
    const QByteArrayView fullName = (nameEnd < 0 ? header : header.first(nameEnd)).trimmed();
    Property property;
    property.line = line.toByteArray();
    const qsizetype dot = fullName.lastIndexOf('.');
    property.group = fullName.first(std::max<qsizetype>(dot, 0)).toByteArray();
    property.name = fullName.sliced(dot + 1).toByteArray().toUpper();
    if (property.name.isEmpty())
        return std::nullopt;
    if (nameEnd >= 0) {
        for (const QByteArrayView segment : splitOutsideQuotes(header.sliced(nameEnd + 1), ';')) {
            if (!segment.trimmed().isEmpty())
                property.parameters.append(parseParameter(segment));
        }
    }
    property.value = line.sliced(end + 1).toByteArray();
    return property;
}

// --- Values ---------------------------------------------------------------------------------------------

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(QByteArrayView in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '=') {
            out += in[i];
            continue;
        }
        if (i + 2 < in.size() && hexDigit(in[i + 1]) >= 0 && hexDigit(in[i + 2]) >= 0) {
            out += char(hexDigit(in[i + 1]) * 16 + hexDigit(in[i + 2]));
            i += 2;
        } else if (i + 1 < in.size()) {
            out += '='; // not an escape: kept as written
        }
        // A final "=" is a soft line break with nothing after it.
    }
    return out;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodeCharacters(QByteArrayView bytes, const QString& charset)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    const QString name = charset.trimmed().toUpper();
    // ISO-8859-1 labels mostly stand for Windows-1252 text (as browsers read them), which fills 0x80-0x9F.
    static const QSet<QString> westernEuropean = {QStringLiteral("ISO-8859-1"), QStringLiteral("ISO8859-1"),
                                                  QStringLiteral("LATIN1"),     QStringLiteral("WINDOWS-1252"),
                                                  QStringLiteral("CP1252"),     QStringLiteral("US-ASCII"),
                                                  QStringLiteral("ASCII"),      QStringLiteral("ANSI_X3.4-1968")};
    if (westernEuropean.contains(name))
        return Windows1252::decode(bytes);
    if (!name.isEmpty() && name != u"UTF-8" && name != u"UTF8") {
        QStringDecoder decoder(name.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    // UTF-8 by default (3.0 and 4.0 files are); an older file without a label, or one labelled wrongly,
    // is Windows-1252 when its bytes are no UTF-8.
    if (auto text = strictUtf8(bytes))
        return *text;
    return Windows1252::decode(bytes);
}

// A file saved as UTF-16 (some Windows programs do) is read as the UTF-8 it stands for.
QByteArray asBytes(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return QString(decoder.decode(QByteArrayView(bytes).sliced(2))).toUtf8();
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    return bytes;
}

} // namespace

QStringList Property::parameter(QByteArrayView wanted) const
{
    QStringList values;
    for (const Parameter& p : parameters) {
        if (p.name == wanted)
            values += p.values;
    }
    return values;
}

bool Property::hasType(QStringView type) const
{
    for (const Parameter& p : parameters) {
        if (p.name != "TYPE")
            continue;
        for (const QString& value : p.values) {
            if (value.trimmed().compare(type, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

int Property::preference() const
{
    bool ok = false;
    const int rank = parameter("PREF").value(0).trimmed().toInt(&ok);
    if (ok && rank >= 1 && rank <= 100)
        return rank;
    return hasType(u"pref") ? 1 : 101;
}

QList<Card> splitCards(const QByteArray& file)
{
    const QByteArray bytes = asBytes(file);
    QList<Card> cards;
    int depth = 0;
    // 2.1 writes an agent's card as the lines after an empty AGENT value; any other BEGIN:VCARD inside a
    // card means that card lost its END:VCARD, and the new one is the next person's, not a nested one.
    bool agentOpen = false;
    forEachLogicalLine(bytes, [&](const QByteArray& line) {
        if (line.trimmed().isEmpty())
            return;
        std::optional<Property> property = parseProperty(line);
        if (!property)
            return;
        const bool vcard = property->value.trimmed().toUpper() == "VCARD";
        const bool agentBefore =
            std::exchange(agentOpen, property->name == "AGENT" && property->value.trimmed().isEmpty());
        if (property->name == "BEGIN" && vcard) {
            if (depth > 0 && agentBefore) {
                ++depth;
            } else {
                depth = 1;
                cards.append(Card());
            }
        } else if (property->name == "END" && vcard) {
            if (depth == 1)
                cards.last().ended = true;
            depth = std::max(depth - 1, 0);
        } else if (depth == 1) {
            // Deeper lines belong to a card nested in a 2.1 AGENT: not this person.
            cards.last().properties.append(std::move(*property));
        }
    });
    return cards;
}

QString decodeValue(const Property& property)
{
    QByteArray bytes = property.value;
    const QString encoding = property.parameter("ENCODING").value(0).trimmed().toUpper();
    if (encoding == u"QUOTED-PRINTABLE")
        bytes = decodeQuotedPrintable(bytes);
    else if (encoding == u"BASE64" || encoding == u"B")
        bytes = QByteArray::fromBase64(bytes);
    return decodeCharacters(bytes, property.parameter("CHARSET").value(0));
}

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
