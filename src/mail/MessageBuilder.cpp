#include "MessageBuilder.h"

#include <QFile>
#include <QFileInfo>

namespace MessageBuilder {

namespace {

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

bool bodyIsAscii(const QStringList& body)
{
    for (const QString& line : body) {
        if (!isAscii(line))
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

QByteArray hex(unsigned char byte)
{
    static const char digits[] = "0123456789ABCDEF";
    const char encoded[] = {'=', digits[byte >> 4], digits[byte & 0xF]};
    return QByteArray(encoded, 3);
}

// A name that holds characters with a meaning in addresses goes in quotes.
QByteArray phrase(const QString& name)
{
    if (!isAscii(name))
        return encodeHeaderText(name);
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

QList<QByteArray> base64Lines(const QByteArray& content)
{
    QList<QByteArray> lines;
    for (qsizetype at = 0; at < content.size(); at += 57)
        lines.append(content.mid(at, 57).toBase64());
    return lines;
}

// Long header lines are folded before a blank, as RFC 5322 allows; unfolding gives the line back.
QList<QByteArray> folded(const QByteArray& line)
{
    constexpr qsizetype kLimit = 78;
    QList<QByteArray> lines;
    QByteArray rest = line;
    while (rest.size() > kLimit) {
        qsizetype at = rest.lastIndexOf(' ', kLimit);
        if (at <= 0)
            at = rest.indexOf(' ', kLimit);
        if (at <= 0)
            break;
        lines.append(rest.left(at));
        rest = rest.mid(at);
    }
    lines.append(rest);
    return lines;
}

QList<QByteArray> textPart(const QStringList& body)
{
    QList<QByteArray> lines;
    const bool ascii = bodyIsAscii(body);
    for (const QString& line : body) {
        if (ascii)
            lines.append(line.toLatin1());
        else
            lines.append(quotedPrintable(line));
    }
    return lines;
}

} // namespace

QByteArray encodeHeaderText(const QString& text)
{
    if (isAscii(text))
        return text.toLatin1();
    const bool latin1 = isLatin1(text);
    const QByteArray prefix = latin1 ? QByteArrayLiteral("=?ISO-8859-1?Q?") : QByteArrayLiteral("=?UTF-8?Q?");
    const QByteArray suffix = QByteArrayLiteral("?=");
    QList<QByteArray> words;
    QByteArray word;
    // Whole characters only, so a word never ends inside a multi-byte sequence.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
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
        if (prefix.size() + word.size() + encoded.size() + suffix.size() > 75) {
            words.append(prefix + word + suffix);
            word.clear();
        }
        word += encoded;
    }
    words.append(prefix + word + suffix);
    // Encoded words next to each other are joined without the blank between them when decoded.
    return words.join(' ');
}

QByteArray formatAddresses(const QList<MailAddress>& addresses)
{
    QList<QByteArray> entries;
    for (const MailAddress& a : addresses) {
        if (a.name.isEmpty())
            entries.append(encodeHeaderText(a.address));
        else
            entries.append(phrase(a.name) + " <" + encodeHeaderText(a.address) + '>');
    }
    return entries.join(", ");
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
    const bool plainText = bodyIsAscii(message.body);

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
        const QByteArray name = encodeHeaderText(QFileInfo(path).fileName());
        attachmentParts += QList<QByteArray>{"",
                                             QByteArray("--") + kBoundary,
                                             "Content-Type: application/octet-stream;",
                                             "        name=\"" + name + '"',
                                             "Content-Transfer-Encoding: base64",
                                             "Content-Disposition: attachment;",
                                             "        filename=\"" + name + '"',
                                             ""};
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

    const MailAddress& from = message.from;
    const QByteArray fromValue = from.address.isEmpty() && from.name.isEmpty() ? QByteArray()
                                 : from.name.isEmpty()
                                     ? encodeHeaderText(from.address)
                                     : phrase(from.name) + " <" + encodeHeaderText(from.address) + '>';
    const QList<std::pair<const char*, QByteArray>> headers = {
        {"From", fromValue},
        {"Subject", encodeHeaderText(message.subject)},
        {"To", formatAddresses(message.to)},
        {"Cc", formatAddresses(message.cc)},
        {"Content-Type", contentType},
        {"MIME-Version", mimeVersion},
        {"Content-Transfer-Encoding", transferEncoding},
        {"Reply-To", formatAddresses(message.replyTo)},
        {"Date", dateValue(now)},
        {"X-Priority", "3"},
        {"X-Library", "Indy 8.0.25"},
    };
    QList<QByteArray> lines;
    for (const auto& [name, value] : headers) {
        if (!value.isEmpty())
            lines += folded(QByteArray(name) + ": " + value);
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
