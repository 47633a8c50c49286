#include "MessageBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <array>
#include <functional>

namespace MessageBuilder {

namespace {

// RFC 5322: a header line should stay within 78 characters and must stay within 998.
constexpr qsizetype kLineLimit = 78;
constexpr qsizetype kHardLimit = 998;
// "Reply-To: " is the longest header name in front of encoded words: a word this long still fits
// behind it on the first line.
constexpr qsizetype kWordLimit = kLineLimit - 10;
constexpr char kParameterIndent[] = "        ";

// A header value, given plainly or, when true is passed, as encoded words wherever it may carry them.
using HeaderValue = std::function<QByteArray(bool encode)>;

bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7E || (c.unicode() < 0x20 && c != u'\t'))
            return false;
    }
    return true;
}

bool isLatin1(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// Text a reader shows as it is: typed "=?...?=" would otherwise be decoded as an encoded word.
bool passesRaw(const QString& text)
{
    return isAscii(text) && !text.contains(u"=?");
}

// Body lines go as they are only when every line is ASCII and short enough for SMTP (RFC 5321), counting
// the dot that the SMTP client puts in front of a line beginning with one.
bool bodyPassesRaw(const QStringList& body)
{
    for (const QString& line : body) {
        if (!isAscii(line) || line.size() + (line.startsWith(u'.') ? 1 : 0) > kHardLimit)
            return false;
    }
    return true;
}

// Characters a Q-encoded word may carry as they are, in a phrase as well as in unstructured text.
bool plainInWord(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '*' ||
           c == '+' || c == '-' || c == '/';
}

// RFC 2231 attribute-char: everything else in a parameter value is percent-encoded.
bool plainInParameter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$&+-.^_`|~").contains(c);
}

QByteArray hex(unsigned char byte, char marker = '=')
{
    static const char digits[] = "0123456789ABCDEF";
    const char encoded[] = {marker, digits[byte >> 4], digits[byte & 0xF]};
    return QByteArray(encoded, 3);
}

// The text split into whole characters, so that no encoded piece ends inside a multi-byte sequence.
QStringList characters(const QString& text)
{
    QStringList result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        result.append(text.mid(i, length));
        i += length - 1;
    }
    return result;
}

// A display name: encoded words where a reader would misread it, in quotes where it holds
// characters with a meaning in addresses.
QByteArray phrase(const QString& name, bool encode)
{
    if (encode || !passesRaw(name))
        return encodedWords(name).join(' ');
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    for (const QChar c : name) {
        if (specials.contains(c)) {
            QString quoted = name;
            quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            return '"' + quoted.toLatin1() + '"';
        }
    }
    return name.toLatin1();
}

// A domain with umlauts goes in its ASCII (IDNA) form, as on the envelope. Encoded words have no place
// in an address; they only keep a line break or a character outside ASCII in the local part from going
// raw into the header (the delivery refuses such a local part unless the server takes UTF-8).
QByteArray addressText(const QString& address)
{
    if (isAscii(address))
        return address.toLatin1();
    const qsizetype at = address.lastIndexOf(u'@');
    if (at > 0) {
        const QString local = address.first(at);
        const QByteArray domain = QUrl::toAce(address.mid(at + 1));
        if (isAscii(local) && !domain.isEmpty())
            return local.toLatin1() + '@' + domain;
    }
    return encodedWords(address).join(' ');
}

QByteArray addressList(const QList<MailAddress>& addresses, bool encodeNames)
{
    QList<QByteArray> entries;
    for (const MailAddress& a : addresses) {
        if (a.name.isEmpty())
            entries.append(addressText(a.address));
        else
            entries.append(phrase(a.name, encodeNames) + " <" + addressText(a.address) + '>');
    }
    return entries.join(", ");
}

QList<QByteArray> base64Lines(const QByteArray& content)
{
    QList<QByteArray> lines;
    for (qsizetype at = 0; at < content.size(); at += 57)
        lines.append(content.mid(at, 57).toBase64());
    return lines;
}

// Where a header line may be folded: before a blank that follows a word, with a word after it, so
// that no folded line is blank (RFC 5322 forbids that) and unfolding gives the line back. Never
// before the value's first word: "Subject:" alone on a line makes readers show a leading blank.
qsizetype foldPoint(const QByteArray& line, qsizetype earliest)
{
    qsizetype lastWord = line.size() - 1;
    while (lastWord >= 0 && (line[lastWord] == ' ' || line[lastWord] == '\t'))
        --lastWord;
    qsizetype within = -1;
    for (qsizetype i = qMax<qsizetype>(earliest, 1); i < lastWord; ++i) {
        if (line[i] != ' ' || line[i - 1] == ' ' || line[i - 1] == '\t')
            continue;
        if (i > kLineLimit)
            return within > 0 ? within : i;
        within = i;
    }
    return within;
}

QList<QByteArray> folded(const QByteArray& name, const QByteArray& value)
{
    QList<QByteArray> lines;
    QByteArray rest = name + ": " + value;
    qsizetype earliest = name.size() + 3;
    while (rest.size() > kLineLimit) {
        const qsizetype at = foldPoint(rest, earliest);
        if (at <= 0)
            break;
        lines.append(rest.left(at));
        rest = rest.mid(at);
        earliest = 1;
    }
    lines.append(rest);
    return lines;
}

bool withinHardLimit(const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines) {
        if (line.size() > kHardLimit)
            return false;
    }
    return true;
}

// A header whose value has a word too long to fold within 998 characters is written again as
// encoded words, which can be split anywhere.
QList<QByteArray> headerLines(const QByteArray& name, const HeaderValue& value)
{
    QList<QByteArray> lines = folded(name, value(false));
    if (!withinHardLimit(lines))
        lines = folded(name, value(true));
    return lines;
}

// The file name of an attachment as a parameter: a plain quoted string where that is safe to read,
// else RFC 2231 with the UTF-8 bytes percent-encoded, in numbered sections when one line is too
// short for it. Quotes, backslashes and "=?" never go into a quoted string, as readers differ in
// how they unescape or decode those.
QList<QByteArray> fileNameParameter(const QByteArray& attribute, const QString& fileName)
{
    const QByteArray plain = kParameterIndent + attribute + "=\"" + fileName.toLatin1() + '"';
    if (passesRaw(fileName) && !fileName.contains(u'"') && !fileName.contains(u'\\') && !fileName.contains(u'\t') &&
        plain.size() <= kLineLimit)
        return {plain};

    QList<QByteArray> pieces;
    for (const QString& character : characters(fileName)) {
        QByteArray piece;
        for (const char b : character.toUtf8())
            piece += plainInParameter(b) ? QByteArray(1, b) : hex(static_cast<unsigned char>(b), '%');
        pieces.append(piece);
    }
    const QByteArray charset = "UTF-8''";
    const QByteArray whole = kParameterIndent + attribute + "*=" + charset + pieces.join();
    if (whole.size() <= kLineLimit)
        return {whole};

    QList<QByteArray> lines;
    qsizetype next = 0;
    while (next < pieces.size()) {
        QByteArray line = kParameterIndent + attribute + '*' + QByteArray::number(lines.size()) +
                          "*=" + (lines.isEmpty() ? charset : QByteArray());
        // One piece per section at least, and room for the ";" that joins the next section.
        do {
            line += pieces[next++];
        } while (next < pieces.size() && line.size() + pieces[next].size() + 1 <= kLineLimit);
        lines.append(line);
    }
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        lines[i] += ';';
    return lines;
}

QList<QByteArray> textPart(const QStringList& body)
{
    QList<QByteArray> lines;
    const bool raw = bodyPassesRaw(body);
    for (const QString& line : body) {
        if (raw)
            lines.append(line.toLatin1());
        else
            lines.append(quotedPrintable(line));
    }
    return lines;
}

} // namespace

QByteArray encodeHeaderText(const QString& text)
{
    if (passesRaw(text))
        return text.toLatin1();
    return encodedWords(text).join(' ');
}

QList<QByteArray> encodedWords(const QString& text)
{
    const bool latin1 = isLatin1(text);
    const QByteArray prefix = latin1 ? QByteArrayLiteral("=?ISO-8859-1?Q?") : QByteArrayLiteral("=?UTF-8?Q?");
    const QByteArray suffix = QByteArrayLiteral("?=");
    QList<QByteArray> words;
    QByteArray word;
    for (const QString& character : characters(text)) {
        const QByteArray bytes = latin1 ? character.toLatin1() : character.toUtf8();
        QByteArray encoded;
        for (const char b : bytes) {
            if (b == ' ')
                encoded += '_';
            else if (plainInWord(b))
                encoded += b;
            else
                encoded += hex(static_cast<unsigned char>(b));
        }
        if (!word.isEmpty() && prefix.size() + word.size() + encoded.size() + suffix.size() > kWordLimit) {
            words.append(prefix + word + suffix);
            word.clear();
        }
        word += encoded;
    }
    // Readers join encoded words without the blank between them, so the blanks are fold points only.
    words.append(prefix + word + suffix);
    return words;
}

QByteArray formatAddresses(const QList<MailAddress>& addresses)
{
    return addressList(addresses, false);
}

QByteArray dateValue(const QDateTime& when)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = when.date();
    const QTime time = when.time();
    const int offsetMinutes = when.offsetFromUtc() / 60;
    const int absolute = qAbs(offsetMinutes);
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[date.dayOfWeek() - 1]))
        .arg(date.day())
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year())
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(offsetMinutes < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(absolute / 60, 2, 10, QLatin1Char('0'))
        .arg(absolute % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray messageId(const QString& senderAddress, const QString& localHostName)
{
    // Host-name labels only: a msg-id's right side must be a dot-atom, and these are safe in any header.
    static const QRegularExpression dotAtom(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*$"));
    const auto asciiDomain = [](QString name) {
        while (name.endsWith(u'.'))
            name.chop(1);
        return QString::fromLatin1(QUrl::toAce(name));
    };
    QString domain;
    const qsizetype at = senderAddress.lastIndexOf(u'@');
    if (at >= 0)
        domain = asciiDomain(senderAddress.mid(at + 1).trimmed());
    if (!dotAtom.match(domain).hasMatch())
        domain = asciiDomain(localHostName);
    if (!dotAtom.match(domain).hasMatch())
        domain = QStringLiteral("localhost");

    // 160 random bits keep ids from different senders and runs apart; Base64url is all atext.
    std::array<quint32, 5> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    const QByteArray bytes(reinterpret_cast<const char*>(random.data()), qsizetype(sizeof(random)));
    return '<' + bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + '@' +
           domain.toLatin1() + '>';
}

QList<QByteArray> quotedPrintable(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    QList<QByteArray> lines;
    QByteArray current;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool last = i + 1 == bytes.size();
        QByteArray piece;
        // A blank at the end of a line would be stripped on the way, so it is encoded there.
        if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last))
            piece = QByteArray(1, char(b));
        else
            piece = hex(b);
        if (current.size() + piece.size() > 75) {
            lines.append(current + '=');
            current.clear();
        }
        current += piece;
    }
    lines.append(current);
    return lines;
}

std::optional<QList<QByteArray>> build(const MailMessage& message, const QDateTime& now, QString* error)
{
    const bool multipart = !message.attachments.isEmpty();
    const bool plainText = bodyPassesRaw(message.body);

    QList<QByteArray> attachmentParts;
    for (const QString& path : message.attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error =
                    QStringLiteral("Der Dateianhang %1 kann nicht gelesen werden: %2").arg(path, file.errorString());
            return std::nullopt;
        }
        const QByteArray content = file.readAll();
        const QString name = QFileInfo(path).fileName();
        attachmentParts +=
            QList<QByteArray>{"", QByteArray("--") + kBoundary, "Content-Type: application/octet-stream;"};
        attachmentParts += fileNameParameter("name", name);
        attachmentParts += {"Content-Transfer-Encoding: base64", "Content-Disposition: attachment;"};
        attachmentParts += fileNameParameter("filename", name);
        attachmentParts.append("");
        attachmentParts += base64Lines(content);
        attachmentParts.append("");
    }

    QByteArray contentType;
    QByteArray transferEncoding;
    if (multipart) {
        contentType = QByteArray("multipart/mixed; boundary=\"") + kBoundary + '"';
    } else if (!plainText) {
        contentType = "text/plain; charset=utf-8";
        transferEncoding = "quoted-printable";
    }
    const QByteArray mimeVersion = multipart || !plainText ? QByteArrayLiteral("1.0") : QByteArray();

    const auto fixed = [](const QByteArray& value) -> HeaderValue { return [value](bool) { return value; }; };
    const auto addresses = [](const QList<MailAddress>& list) -> HeaderValue {
        return [list](bool encodeNames) { return addressList(list, encodeNames); };
    };
    const MailAddress& from = message.from;
    const bool noSender = from.address.isEmpty() && from.name.isEmpty();
    const QList<std::pair<QByteArray, HeaderValue>> headers = {
        {"From", addresses(noSender ? QList<MailAddress>() : QList<MailAddress>{from})},
        {"Subject",
         [&](bool encode) {
             return encode ? encodedWords(message.subject).join(' ') : encodeHeaderText(message.subject);
         }},
        {"To", addresses(message.to)},
        {"Cc", addresses(message.cc)},
        {"Content-Type", fixed(contentType)},
        {"MIME-Version", fixed(mimeVersion)},
        {"Content-Transfer-Encoding", fixed(transferEncoding)},
        {"Reply-To", addresses(message.replyTo)},
        {"Date", fixed(dateValue(now))},
        {"Message-ID", fixed(messageId(from.address, QHostInfo::localHostName()))},
        {"X-Priority", fixed("3")},
        {"X-Library", fixed("Indy 8.0.25")},
    };
    QList<QByteArray> lines;
    for (const auto& [name, value] : headers) {
        if (!value(false).isEmpty())
            lines += headerLines(name, value);
    }
    lines.append("");

    if (!multipart) {
        lines += textPart(message.body);
        return lines;
    }
    lines += {"This is a multi-part message in MIME format", "", QByteArray("--") + kBoundary};
    if (plainText)
        lines += {"Content-Type: text/plain", "Content-Transfer-Encoding: 7bit"};
    else
        lines += {"Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: quoted-printable"};
    lines.append("");
    lines += textPart(message.body);
    lines += attachmentParts;
    lines.append(QByteArray("--") + kBoundary + "--");
    return lines;
}

} // namespace MessageBuilder
