/*
 * Turns the server's byte stream into lines, SMTP replies, EHLO capabilities and POP3 status
 * results. SmtpReplies owns a LineBuffer: each feed() pushes bytes in, then drains complete lines
 * into m_partial until a line with " " after the code closes the reply and queues it for next(). A
 * failure in either part is sticky: later input is ignored and no further lines come out.
 */
#include "ReplyReader.h"

#include <QRegularExpression>

#include <algorithm>

namespace ReplyReader {

void LineBuffer::feed(QByteArrayView bytes)
{
    if (m_failed)
        return;
    m_buffer.append(bytes);
    // Only a buffer with no line end yet is checked here; a buffer that holds one is measured line
    // by line in nextLine().
    if (!m_buffer.contains('\n') && m_buffer.size() > kMaxLine) {
        m_failed = true;
        m_buffer.clear();
    }
}

std::optional<QByteArray> LineBuffer::nextLine()
{
    if (m_failed)
        return std::nullopt;
    const qsizetype end = m_buffer.indexOf('\n');
    // After earlier lines were taken off, the remainder may already exceed the limit without a
    // line end.
    if (end < 0 && m_buffer.size() > kMaxLine) {
        m_failed = true;
        m_buffer.clear();
    }
    if (end < 0)
        return std::nullopt;
    // end counts every byte before the LF, a CR included: a line of exactly kMaxLine bytes plus LF
    // passes, one byte more fails.
    if (end > kMaxLine) {
        m_failed = true;
        m_buffer.clear();
        return std::nullopt;
    }
    QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

void SmtpReplies::feed(QByteArrayView bytes)
{
    m_lines.feed(bytes);
    while (!m_failed) {
        const auto line = m_lines.nextLine();
        if (!line)
            break;
        const bool digits = line->size() >= 3 &&
                            std::all_of(line->begin(), line->begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
        // A bare "250" counts as ending with " " and yields a reply line with empty text.
        const char separator = line->size() > 3 ? line->at(3) : ' ';
        if (!digits || (separator != ' ' && separator != '-')) {
            m_failed = true;
            break;
        }
        const int code = line->left(3).toInt();
        if (code < 100 || code > 599 || (!m_partial.lines.isEmpty() && code != m_partial.code)) {
            m_failed = true;
            break;
        }
        m_partial.code = code;
        m_partial.lines.append(QString::fromLatin1(line->mid(4)));
        if (separator == ' ') {
            m_ready.append(m_partial);
            m_partial = {};
        }
    }
}

std::optional<SmtpReply> SmtpReplies::next()
{
    if (m_ready.isEmpty())
        return std::nullopt;
    return m_ready.takeFirst();
}

SmtpCapabilities capabilities(const SmtpReply& ehloReply)
{
    SmtpCapabilities result;
    static const QRegularExpression separators(QStringLiteral("[ =]+"));
    // Index 0 is skipped, since the first line of the EHLO reply names the server rather than a
    // capability.
    for (qsizetype i = 1; i < ehloReply.lines.size(); ++i) {
        const QString line = ehloReply.lines[i].toUpper();
        const QString keyword = line.trimmed().section(u' ', 0, 0);
        if (keyword == u"STARTTLS")
            result.startTls = true;
        if (keyword == u"SMTPUTF8")
            result.smtpUtf8 = true;
        if (!line.startsWith(u"AUTH ") && !line.startsWith(u"AUTH="))
            continue;
        // "AUTH=LOGIN PLAIN" and "AUTH LOGIN PLAIN" both give LOGIN and PLAIN, because mid(5)
        // drops the keyword and its separator.
        for (const QString& mechanism : line.mid(5).split(separators, Qt::SkipEmptyParts)) {
            if (!result.authMechanisms.contains(mechanism))
                result.authMechanisms.append(mechanism);
        }
    }
    return result;
}

bool pop3Ok(const QByteArray& line)
{
    return line.startsWith("+OK");
}

QStringList pop3Capabilities(const QList<QByteArray>& lines)
{
    QStringList result;
    for (const QByteArray& line : lines) {
        // An empty line still splits into one empty word, so constFirst() always has an element;
        // empty words are then skipped.
        const QByteArray word = line.trimmed().split(' ').constFirst().toUpper();
        if (!word.isEmpty())
            result.append(QString::fromLatin1(word));
    }
    return result;
}

} // namespace ReplyReader
