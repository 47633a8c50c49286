/*
 * Runs SmtpClient against scripted local servers and checks the commands the server records, the
 * message lines it receives, and the result and error text that the finished signal reports. Most
 * deliveries go through the deliver helper, which fills in host, port and default credentials, can
 * shrink the socket's send buffer, and waits both for finished and for the client to leave. Each
 * test lists the server's replies in the order of the commands they answer; kAcceptAll supplies
 * the five from MAIL to the end of the message. Two tests call envelopeAddress directly, and one
 * checks that a refused address stops the delivery before any connection is made.
 */
#include "mail/SmtpClient.h"
#include "support/QtPrinters.h"
#include "support/ScriptedMailServer.h"

#include <QFile>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslSocket>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using Then = ScriptedMailServer::Reply::Then;

// The two arguments of finished, success and error text; both stay default when finished never
// came.
struct Delivery
{
    bool ok = false;
    QString error;
};

const QStringList kTwoRecipients = {"anna@x.de", "bernd@y.de"};

// Sends data (two lines unless given) from sender to the recipients and waits for the end, and then
// for the client to leave the server, so that a second report would still be seen.
Delivery deliver(ScriptedMailServer& server, MailServer settings = {}, const QList<QByteArray>& data = {"a", "b"},
                 const QString& sender = "ich@x.de", const QStringList& recipients = kTwoRecipients,
                 bool smallSendBuffer = false)
{
    SmtpClient client;
    client.setLocalHostName(QStringLiteral("rechner"));
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    // The defaults apply only together: a caller that sets a user keeps its own password as well.
    if (settings.user.isEmpty()) {
        settings.user = QStringLiteral("konto");
        settings.password = QStringLiteral("geheim!");
    }
    QSignalSpy finished(&client, &SmtpClient::finished);
    client.send(settings, sender, recipients, data);
    // The handler is attached after send; it relies on connected arriving only once the event loop
    // runs inside finished.wait below.
    if (smallSendBuffer) {
        // On loopback the kernel would take megabytes at once and hide how fast the server reads.
        auto* socket = client.findChild<QSslSocket*>();
        EXPECT_TRUE(socket);
        if (socket) {
            QObject::connect(socket, &QSslSocket::connected, socket, [socket] {
                socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 16 * 1024);
            });
        }
    }
    EXPECT_TRUE(finished.wait(15000));
    // The default Delivery reports failure with an empty error.
    if (finished.isEmpty())
        return {};
    const Delivery d = {finished.first().at(0).toBool(), finished.first().at(1).toString()};
    // A server that stopped reading cannot see the client go.
    if (d.ok) {
        EXPECT_TRUE(server.waitForClientGone());
    }
    // waitForClientGone also runs the event loop, so a second finished emitted during QUIT would
    // show here as a count of two.
    EXPECT_EQ(finished.count(), 1);
    return d;
}

// MAIL, two RCPT, DATA, the message.
const QList<ScriptedMailServer::Reply> kAcceptAll = {said("250 ok"), said("250 ok"), said("250 ok"), said("354 go"),
                                                     said("250 queued")};

} // namespace

TEST(SmtpClient, LogsInWhenOfferedAndSendsEveryRecipient)
{
    // The EHLO reply mixes the older "auth=" line with an AUTH line listing LOGIN and CRAM-MD5;
    // the expected commands show LOGIN chosen and each 334 prompt answered with one encoded line.
    ScriptedMailServer server("220 mail.test ESMTP",
                              QList<ScriptedMailServer::Reply>{said("250-mail.test\r\n250-SIZE 1000\r\n250-auth=PLAIN "
                                                                    "login\r\n250 AUTH LOGIN CRAM-MD5"),
                                                               said("250 reset"), said("334 VXNlcm5hbWU6"),
                                                               said("334 UGFzc3dvcmQ6"), said("235 ok")} +
                                  kAcceptAll);
    const Delivery d = deliver(server, {}, {"Subject: x", "", ".", "..zwei", "ende"});
    EXPECT_TRUE(d.ok) << d.error.toStdString();
    // Rset comes before authentication, and one RCPT goes out per recipient in the given order.
    EXPECT_EQ(server.received, QList<QByteArray>({"ehlo rechner", "Rset", "auth LOGIN",
                                                  "a29udG8=", "Z2VoZWltIQ==", "Mail from:<ich@x.de>",
                                                  "RCPT to:<anna@x.de>", "RCPT to:<bernd@y.de>", "Data", "Quit"}));
    // The server records lines as sent: each line starting with a dot gets another, so "." becomes
    // ".." and "..zwei" becomes "...zwei", and no line can pass for the end marker; the empty line
    // is kept.
    EXPECT_EQ(server.message, QList<QByteArray>({"Subject: x", "", "..", "...zwei", "ende"}));
}

TEST(SmtpClient, WithoutLoginOnOfferOrAfterHeloNoAuthenticationIsTried)
{
    ScriptedMailServer noAuth(
        "220 hi",
        QList<ScriptedMailServer::Reply>{said("250-mail.test\r\n250 SIZE 10"), said("250 reset")} + kAcceptAll);
    EXPECT_TRUE(deliver(noAuth).ok);
    // Without AUTH in the EHLO reply, Rset is followed directly by MAIL.
    EXPECT_EQ(noAuth.received.mid(0, 3), QList<QByteArray>({"ehlo rechner", "Rset", "Mail from:<ich@x.de>"}));

    ScriptedMailServer helo("220 hi",
                            QList<ScriptedMailServer::Reply>{said("502 what"), said("250 hello"), said("250 reset")} +
                                kAcceptAll);
    EXPECT_TRUE(deliver(helo).ok);
    // After a 502 to EHLO the client falls back to HELO with the same name and also skips
    // authentication.
    EXPECT_EQ(helo.received.mid(0, 4),
              QList<QByteArray>({"ehlo rechner", "Helo rechner", "Rset", "Mail from:<ich@x.de>"}));
}

TEST(SmtpClient, EveryUnexpectedReplyEndsTheDeliveryWithQuit)
{
    struct Case
    {
        const char* name;
        QList<ScriptedMailServer::Reply> replies;
        QByteArray lastCommand;
        QString errorPart;
    };
    // Each script ends at the refusing reply: in "recipient refused" the 550 answers the first
    // RCPT, so the second recipient is never sent; "nonsense" fails at the EHLO reply.
    const QList<Case> cases = {
        {"greeting refused", {}, "Quit", "554"},
        {"recipient refused",
         {said("250 ok"), said("250 reset"), said("250 ok"), said("550 no such user")},
         "Quit",
         "550 no such user"},
        {"password refused",
         {said("250-x\r\n250 AUTH LOGIN"), said("250 reset"), said("334 a"), said("334 b"), said("535 wrong")},
         "Quit",
         "535"},
        {"message refused",
         {said("250 ok"), said("250 reset"), said("250 ok"), said("250 ok"), said("250 ok"), said("354 go"),
          said("552 too big")},
         "Quit",
         "552"},
        {"nonsense", {said("hello there")}, "Quit", "Unverständliche Antwort"},
    };
    for (const Case& c : cases) {
        // An empty reply list marks the refused-greeting case, whose server greets with 554
        // instead of 220.
        const bool refusedGreeting = c.replies.isEmpty();
        ScriptedMailServer server(refusedGreeting ? "554 go away" : "220 hi", c.replies);
        const Delivery d = deliver(server);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_TRUE(d.error.contains(c.errorPart)) << c.name << ": " << d.error.toStdString();
        // Neither the password nor any text starting "geheim" may appear in the error.
        EXPECT_FALSE(d.error.contains("geheim")) << c.name;
        // deliver waits for the client to leave only on success, so failures wait here before
        // reading the last command.
        server.waitForClientGone();
        EXPECT_EQ(server.received.value(server.received.size() - 1), c.lastCommand) << c.name;
    }
}

TEST(SmtpClient, ADroppedConnectionOrASilentServerIsAnError)
{
    // The reply after EHLO closes the connection, so the drop comes while the client waits for the
    // Rset answer.
    ScriptedMailServer dropping("220 hi", {said("250 ok"), {"", Then::Close}});
    Delivery d = deliver(dropping);
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.error.contains("getrennt")) << d.error.toStdString();

    ScriptedMailServer silent("220 hi", {said("250 ok"), {"", Then::Silence}});
    MailServer impatient;
    // 300 ms keeps the silent case short; the error must name the time-out.
    impatient.timeoutMs = 300;
    d = deliver(silent, impatient);
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.error.contains("Zeitüberschreitung")) << d.error.toStdString();

    // A server is opened only to get a free port and closed at once, so the connection is refused;
    // the client must still report a failure rather than nothing.
    ScriptedMailServer closed("220 hi", {});
    const quint16 port = closed.port();
    closed.close();
    SmtpClient client;
    QSignalSpy finished(&client, &SmtpClient::finished);
    client.send({"127.0.0.1", port, "u", "p", 5000, {}}, "ich@x.de", {"a@x.de"}, {"x"});
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished.first().at(0).toBool());
}

TEST(SmtpClient, StartTlsIsUsedWhenOfferedAndTheCertificateIsChecked)
{
    // The EHLO after STARTTLS is answered without STARTTLS, and the client must send EHLO again
    // before Rset and AUTH.
    const QList<ScriptedMailServer::Reply> tlsScript = {said("250-mail.test\r\n250-STARTTLS\r\n250 AUTH LOGIN"),
                                                        {"220 go ahead", Then::StartTls},
                                                        said("250-mail.test\r\n250 AUTH LOGIN"),
                                                        said("250 reset"),
                                                        said("334 a"),
                                                        said("334 b"),
                                                        said("235 ok")};

    ScriptedMailServer trusted("220 hi", tlsScript + kAcceptAll);
    MailServer withTestCa;
    // Trusting the test CA lets the scripted server's certificate verify.
    withTestCa.extraTrustedCertificates = {testCa()};
    const Delivery d = deliver(trusted, withTestCa);
    EXPECT_TRUE(d.ok) << d.error.toStdString();
    // encrypted, seen from the server, shows the session was really upgraded, not just that
    // STARTTLS was sent.
    EXPECT_TRUE(trusted.encrypted);
    EXPECT_EQ(trusted.received.mid(0, 4), QList<QByteArray>({"ehlo rechner", "STARTTLS", "ehlo rechner", "Rset"}));

    // Without trust in the test CA the handshake fails, and the password never leaves the machine.
    ScriptedMailServer untrusted("220 hi", tlsScript + kAcceptAll);
    const Delivery refused = deliver(untrusted);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains("Zertifikat")) << refused.error.toStdString();
    // No "auth LOGIN" shows the credential exchange never began after the failed handshake.
    EXPECT_FALSE(untrusted.received.contains("auth LOGIN"));

    // TLS from the first byte (port 465).
    ScriptedMailServer implicit("220 hi",
                                QList<ScriptedMailServer::Reply>{said("250 ok"), said("250 reset")} + kAcceptAll, true);
    // The third constructor argument above makes the server speak TLS from its first byte; the
    // client matches with implicitTls and still trusts the test CA.
    MailServer implicitTls = withTestCa;
    implicitTls.implicitTls = true;
    const Delivery overTls = deliver(implicit, implicitTls);
    EXPECT_TRUE(overTls.ok) << overTls.error.toStdString();
    EXPECT_TRUE(implicit.encrypted);
}

TEST(SmtpClient, TheTimeOutMeasuresSilenceNotTheWholeUpload)
{
    // About 1.5 MB, which the slow server below needs far longer than the time-out to read.
    QList<QByteArray> big;
    // Each line is its index right-justified to 76 characters with 'x', e.g. 42 gives 74 'x' then
    // "42"; 20000 lines of 78 bytes with the line break make 1,560,000 bytes.
    for (int i = 0; i < 20000; ++i)
        big.append(QByteArray::number(i).rightJustified(76, 'x'));
    MailServer impatient;
    impatient.timeoutMs = 1000;
    const QList<ScriptedMailServer::Reply> hello = {said("250 ok"), said("250 reset")};

    struct Case
    {
        const char* name;
        QList<ScriptedMailServer::Reply> replies;
        bool slow;
        bool ok;
        bool tls = false;
    };
    // The two steady cases must deliver every line; a server that stops reading after 354, and one
    // that never answers the final dot, must both end in a time-out.
    const QList<Case> cases = {
        {"a server that reads slowly but steadily gets the whole message", hello + kAcceptAll, true, true},
        {"the same over TLS", hello + kAcceptAll, true, true, true},
        {"a server that stops reading during the message",
         hello +
             QList<ScriptedMailServer::Reply>{
                 said("250 ok"), said("250 ok"), said("250 ok"), {"354 go", Then::StopReading}},
         false, false},
        {"a server that never answers the final dot",
         hello +
             QList<ScriptedMailServer::Reply>{
                 said("250 ok"), said("250 ok"), said("250 ok"), said("354 go"), {"", Then::Silence}},
         false, false},
    };
    for (const Case& c : cases) {
        ScriptedMailServer server("220 hi", c.replies, c.tls);
        // Only the steady cases read slowly; the others stop on their own.
        if (c.slow)
            server.readSlowly(8 * 1024, 10);
        MailServer settings = impatient;
        if (c.tls) {
            settings.implicitTls = true;
            settings.extraTrustedCertificates = {testCa()};
        }
        // The small send buffer is on in every case.
        const Delivery d = deliver(server, settings, big, "ich@x.de", kTwoRecipients, true);
        EXPECT_EQ(d.ok, c.ok) << c.name << ": " << d.error.toStdString();
        if (c.ok) {
            // Comparing the sizes first gives a readable failure before the full comparison, which
            // prints nothing of the 20000 lines.
            EXPECT_EQ(server.message.size(), big.size()) << c.name;
            EXPECT_TRUE(server.message == big) << c.name;
        } else {
            EXPECT_TRUE(d.error.contains("Zeitüberschreitung")) << c.name << ": " << d.error.toStdString();
        }
    }
}

TEST(SmtpClient, AMessageTheServerAcceptedIsDeliveredWhateverQuitBrings)
{
    struct Case
    {
        const char* name;
        ScriptedMailServer::Reply quit;
    };
    // Each QUIT outcome, answered, ignored, closed, reset or refused, must leave the delivery
    // successful once "250 queued" came.
    const QList<Case> cases = {
        {"quit answered", {"221 bye", Then::Close}}, {"quit ignored", {"", Then::Silence}},
        {"connection closed", {"", Then::Close}},    {"connection reset", {"", Then::Reset}},
        {"quit refused", said("500 what")},
    };
    for (const Case& c : cases) {
        ScriptedMailServer server("220 hi",
                                  QList<ScriptedMailServer::Reply>{said("250 ok"), said("250 reset")} + kAcceptAll);
        server.quitReply = c.quit;
        // The long time-out shows that an unanswered QUIT is not waited for that long.
        MailServer patient;
        patient.timeoutMs = 60000;
        // deliver waits at most 15 s for finished, so the ignored-QUIT case passes only if the
        // client ends well before the 60 s time-out.
        const Delivery d = deliver(server, patient);
        EXPECT_TRUE(d.ok) << c.name << ": " << d.error.toStdString();
        // Quit is still the last command seen in every case.
        EXPECT_EQ(server.received.value(server.received.size() - 1), "Quit") << c.name;
    }
}

TEST(SmtpClient, LineBreaksInsideAMessageLineCannotEndTheMessage)
{
    ScriptedMailServer server("220 hi",
                              QList<ScriptedMailServer::Reply>{said("250 ok"), said("250 reset")} + kAcceptAll);
    // The first line embeds CR LF, a lone dot and a MAIL command; the next mixes a lone CR and a
    // lone LF; the last starts with a dot and ends in LF.
    const Delivery d = deliver(server, {}, {"Subject: x", "", "a\r\n.\r\nMAIL FROM:<evil@x.de>", "b\rc\nd", ".e\n"});
    EXPECT_TRUE(d.ok) << d.error.toStdString();
    // Each CR, LF or CR LF inside a value becomes a line break of its own: "b\rc\nd" gives three
    // lines, the embedded dot line is stuffed to "..", and ".e\n" becomes "..e" with no trailing
    // empty line.
    EXPECT_EQ(server.message,
              QList<QByteArray>({"Subject: x", "", "a", "..", "MAIL FROM:<evil@x.de>", "b", "c", "d", "..e"}));
    // The smuggled MAIL line arrives only as message text, never as a command.
    EXPECT_FALSE(server.received.contains("MAIL FROM:<evil@x.de>"));
}

TEST(SmtpClient, EnvelopeAddressesAreCheckedAndWrittenInTheirAsciiForm)
{
    struct Case
    {
        QString address;
        QByteArray bytes; // empty when refused
        bool needsSmtpUtf8;
        QString errorPart;
    };
    // A non-ASCII domain is written in its xn-- form ("müller.de" as "xn--mller-kva.de"), only a
    // non-ASCII local part sets needsSmtpUtf8, and a bare "postmaster" is accepted. CR, LF, NUL,
    // tab, DEL and U+0085 give "Steuerzeichen"; angle brackets, a space and U+00A0 give
    // "Leerzeichen"; a domain of 70 'ü' gives "ASCII-Form".
    const QList<Case> cases = {
        {"anna@x.de", "anna@x.de", false, {}},
        {"Anna.Berg+geburtstag@Example.ORG", "Anna.Berg+geburtstag@Example.ORG", false, {}},
        {"anna@müller.de", "anna@xn--mller-kva.de", false, {}},
        {"jörg@müller.de", "jörg@xn--mller-kva.de", true, {}},
        {"jörg@x.de", "jörg@x.de", true, {}},
        {"postmaster", "postmaster", false, {}},
        {"anna@x.de\r\nRCPT to:<evil@x.de>", {}, false, "Steuerzeichen"},
        {"anna@x.de\n", {}, false, "Steuerzeichen"},
        {QString("anna@x.de") + QChar(0) + "x", {}, false, "Steuerzeichen"},
        {"anna\t@x.de", {}, false, "Steuerzeichen"},
        {"anna@" + QString(70, u'ü') + ".de", {}, false, "ASCII-Form"},
        {"anna\x7f@x.de", {}, false, "Steuerzeichen"},
        {QString("anna") + QChar(0x85) + "@x.de", {}, false, "Steuerzeichen"},
        {"anna@x.de>", {}, false, "Leerzeichen"},
        {"<anna@x.de", {}, false, "Leerzeichen"},
        {"anna berg@x.de", {}, false, "Leerzeichen"},
        {QString("anna") + QChar(0xa0) + "@x.de", {}, false, "Leerzeichen"},
    };
    for (const Case& c : cases) {
        QString error;
        // The result tests false on refusal, with the reason written to error.
        const auto envelope = SmtpClient::envelopeAddress(c.address, &error);
        if (c.bytes.isEmpty()) {
            EXPECT_FALSE(envelope) << c.address.toStdString();
            EXPECT_TRUE(error.contains(c.errorPart) && error.contains("wird nicht verwendet"))
                << c.address.toStdString() << ": " << error.toStdString();
            // The error text shows the address without the control characters themselves.
            EXPECT_FALSE(std::any_of(error.begin(), error.end(), [](QChar ch) { return ch.unicode() < 0x20; }))
                << error.toStdString();
        } else {
            ASSERT_TRUE(envelope) << c.address.toStdString() << ": " << error.toStdString();
            EXPECT_EQ(envelope->bytes, c.bytes);
            EXPECT_EQ(envelope->needsSmtpUtf8, c.needsSmtpUtf8) << c.address.toStdString();
        }
    }
}

TEST(SmtpClient, AnAddressThatCouldSmuggleACommandNeverReachesTheServer)
{
    struct Case
    {
        QString sender;
        QStringList recipients;
    };
    // Each case hides a further command or MAIL parameter behind CR, LF or a closing angle
    // bracket, in the sender or in a later recipient.
    const QList<Case> cases = {
        {"ich@x.de\r\nRCPT to:<evil@x.de>", kTwoRecipients},
        {"ich@x.de", {"anna@x.de", "bernd@y.de>\r\nRCPT to:<evil@x.de"}},
        {"ich@x.de", {"anna@x.de\nDATA"}},
        {"ich@x.de", {"anna@x.de", "bernd@y.de> SIZE=1"}},
    };
    for (const Case& c : cases) {
        ScriptedMailServer server("220 hi",
                                  QList<ScriptedMailServer::Reply>{said("250 ok"), said("250 reset")} + kAcceptAll);
        const Delivery d = deliver(server, {}, {"a"}, c.sender, c.recipients);
        EXPECT_FALSE(d.ok) << d.error.toStdString();
        EXPECT_TRUE(d.error.contains("wird nicht verwendet")) << d.error.toStdString();
        // Zero connections shows all addresses are checked before connecting, so not even the
        // valid first recipient goes out.
        EXPECT_EQ(server.connections, 0) << d.error.toStdString();
    }
}

TEST(SmtpClient, ALocalPartBeyondAsciiNeedsSmtpUtf8FromTheServer)
{
    struct Case
    {
        const char* name;
        QByteArray ehloReply;
        QString sender;
        QString recipient;
        QList<QByteArray> commands; // from MAIL FROM on; empty when the delivery fails before it
    };
    // A non-ASCII domain alone needs no SMTPUTF8; a non-ASCII local part in sender or recipient
    // needs the keyword from the server, and after HELO there is no keyword at all.
    const QList<Case> cases = {
        {"umlaut domain without SMTPUTF8",
         "250-mail.test\r\n250 SIZE 10",
         "ich@x.de",
         "anna@müller.de",
         {"Mail from:<ich@x.de>", "RCPT to:<anna@xn--mller-kva.de>"}},
        {"umlaut recipient with SMTPUTF8",
         "250-mail.test\r\n250-SMTPUTF8\r\n250 SIZE 10",
         "ich@x.de",
         "jörg@müller.de",
         {"Mail from:<ich@x.de> SMTPUTF8", "RCPT to:<jörg@xn--mller-kva.de>"}},
        {"umlaut sender with SMTPUTF8",
         "250-mail.test\r\n250 smtputf8",
         "jörg@x.de",
         "anna@x.de",
         {"Mail from:<jörg@x.de> SMTPUTF8", "RCPT to:<anna@x.de>"}},
        {"umlaut recipient without SMTPUTF8", "250-mail.test\r\n250 SIZE 10", "ich@x.de", "jörg@x.de", {}},
        {"umlaut sender after HELO", "502 what", "jörg@x.de", "anna@x.de", {}},
    };
    for (const Case& c : cases) {
        // A 502 to EHLO makes the client fall back to HELO, which needs one more reply in the
        // script.
        const bool helo = c.ehloReply.startsWith("502");
        QList<ScriptedMailServer::Reply> script = {said(c.ehloReply)};
        if (helo)
            script.append(said("250 hello"));
        // Replies for Rset, MAIL, the single RCPT, DATA and the message.
        script += {said("250 reset"), said("250 ok"), said("250 ok"), said("354 go"), said("250 queued")};
        ScriptedMailServer server("220 hi", script);
        const Delivery d = deliver(server, {}, {"a"}, c.sender, {c.recipient});
        if (c.commands.isEmpty()) {
            EXPECT_FALSE(d.ok) << c.name;
            EXPECT_TRUE(d.error.contains("SMTPUTF8") && d.error.contains("jörg@x.de"))
                << c.name << ": " << d.error.toStdString();
            server.waitForClientGone();
            EXPECT_EQ(server.received.last(), "Quit") << c.name;
            // No Rset shows the check falls right after EHLO or HELO, before the transaction
            // begins, while Quit is still sent.
            EXPECT_FALSE(server.received.contains("Rset")) << c.name;
        } else {
            EXPECT_TRUE(d.ok) << c.name << ": " << d.error.toStdString();
            // mid(2, 2) skips ehlo and Rset and picks MAIL FROM and RCPT; the lower-case
            // "smtputf8" keyword counts as well.
            EXPECT_EQ(server.received.mid(2, 2), c.commands) << c.name;
        }
    }
}
