#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Replies of the mail servers, taken from the bytes as they arrive in pieces of any size.
namespace ReplyReader {

// Splits CR LF (or bare LF) terminated lines off the front of buffer. A line longer than the limit
// fails the stream, so a hostile server cannot make the client hold an endless line.
class LineBuffer
{
public:
    static constexpr qsizetype kMaxLine = 64 * 1024;

    void feed(QByteArrayView bytes);
    // The next complete line without its line end.
    std::optional<QByteArray> nextLine();
    bool failed() const { return m_failed; }

private:
    QByteArray m_buffer;
    bool m_failed = false;
};

// One SMTP reply: its code and the text of each line after the code and separator.
struct SmtpReply
{
    int code = 0;
    QStringList lines;
    bool operator==(const SmtpReply&) const = default;
};

// Assembles SMTP replies ("250-first", "250 last") from lines.
class SmtpReplies
{
public:
    void feed(QByteArrayView bytes);
    // The next complete reply; nullopt while it is still arriving.
    std::optional<SmtpReply> next();
    // A line that is no reply line: no three-digit code from 100 to 599 with " " or "-" after it, or a
    // code that changes inside one reply.
    bool failed() const { return m_failed || m_lines.failed(); }

private:
    LineBuffer m_lines;
    SmtpReply m_partial;
    QList<SmtpReply> m_ready;
    bool m_failed = false;
};

// What an EHLO reply offers.
struct SmtpCapabilities
{
    QStringList authMechanisms; // upper case, each once
    bool startTls = false;
    bool smtpUtf8 = false; // addresses may be sent as UTF-8 (RFC 6531)
};
SmtpCapabilities capabilities(const SmtpReply& ehloReply);

// POP3: "+OK" starts a positive status line.
bool pop3Ok(const QByteArray& line);
// The capabilities listed by CAPA (the lines between "+OK" and "."), upper case, first word of each.
QStringList pop3Capabilities(const QList<QByteArray>& lines);

} // namespace ReplyReader
