// Mail server replies: however the bytes are cut into pieces on the way, the SMTP replies and POP3 lines
// read are the same; every reply has a code from 100 to 599 and at least one line; the capabilities
// parse of any reply names each AUTH mechanism once, in upper case, and finds nothing offered in a
// reply of one line (the greeting line of EHLO lists nothing).
#include "FuzzCheck.h"
#include "mail/ReplyReader.h"

#include <QByteArray>

namespace {

struct Read
{
    QList<ReplyReader::SmtpReply> replies;
    bool failed = false;
    QList<QByteArray> lines;
    bool linesFailed = false;
};

Read readInPieces(const QByteArray& bytes, qsizetype piece)
{
    Read r;
    ReplyReader::SmtpReplies smtp;
    ReplyReader::LineBuffer pop3;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const QByteArray chunk = bytes.mid(at, piece);
        smtp.feed(chunk);
        while (const auto reply = smtp.next())
            r.replies.append(*reply);
        pop3.feed(chunk);
        while (const auto line = pop3.nextLine())
            r.lines.append(*line);
    }
    r.failed = smtp.failed();
    r.linesFailed = pop3.failed();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Read whole = readInPieces(bytes, qMax<qsizetype>(1, bytes.size()));
    const Read bytewise = readInPieces(bytes, 1);
    const Read odd = readInPieces(bytes, 7);
    for (const Read* other : {&bytewise, &odd}) {
        FUZZ_CHECK(other->replies == whole.replies);
        FUZZ_CHECK(other->failed == whole.failed);
        FUZZ_CHECK(other->lines == whole.lines);
        FUZZ_CHECK(other->linesFailed == whole.linesFailed);
    }
    for (const ReplyReader::SmtpReply& reply : whole.replies) {
        FUZZ_CHECK(reply.code >= 100 && reply.code <= 599);
        FUZZ_CHECK(!reply.lines.isEmpty());
        const auto offered = ReplyReader::capabilities(reply);
        if (reply.lines.size() == 1)
            FUZZ_CHECK(offered.authMechanisms.isEmpty() && !offered.startTls && !offered.smtpUtf8);
        for (const QString& mechanism : offered.authMechanisms) {
            FUZZ_CHECK(mechanism == mechanism.toUpper() && !mechanism.isEmpty());
            FUZZ_CHECK(offered.authMechanisms.count(mechanism) == 1);
        }
    }
    for (const QByteArray& line : whole.lines)
        FUZZ_CHECK(!line.contains('\n') && line.size() <= ReplyReader::LineBuffer::kMaxLine);
    ReplyReader::pop3Capabilities(whole.lines);
    return 0;
}
