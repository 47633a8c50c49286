/*
 * Tests MailSender against ScriptedMailServer instances on loopback, which answer each received
 * line with the next scripted reply and record what arrives, and once against a real aiosmtpd
 * server. A send first logs in over POP3, unless nothing listens on the POP3 port, and then
 * delivers over SMTP. The tests point the sender's POP3, POP3S and SMTP TLS ports at these servers
 * and wait for the finished signal through sendWith. They then check the outcome, the lines each
 * server received, which connections were encrypted and any note emitted. The FixedClock fixes the
 * Date header.
 */
#include "mail/MailSender.h"
#include "config/Settings.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"
#include "support/ScriptedMailServer.h"
#include "support/TempDataDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Then = ScriptedMailServer::Reply::Then;

// EHLO, RSET, MAIL, one RCPT, DATA, the message.
const QList<ScriptedMailServer::Reply> kSmtpAcceptAll = {said("250 ok"), said("250 reset"), said("250 ok"),
                                                         said("250 ok"), said("354 go"),    said("250 queued")};

// The SMTP port is text in MailSettings, so tests can set a value such as "25x" that is no number.
MailSettings account(quint16 smtpPort)
{
    MailSettings s;
    s.smtpServer = QStringLiteral("127.0.0.1");
    s.smtpPort = QString::number(smtpPort);
    s.accountName = QStringLiteral("konto");
    s.password = QStringLiteral("geheim");
    s.senderAddress = QStringLiteral("ich@example.org");
    s.senderName = QStringLiteral("Ich");
    return s;
}

// One recipient, matching the single RCPT reply of kSmtpAcceptAll.
MailMessage message()
{
    MailMessage m;
    m.from = {"Ich", "ich@example.org"};
    m.to = {{"", "anna@example.org"}};
    m.subject = "Hallo";
    m.body = {"Text"};
    return m;
}

// The defaults, Failed with no error text, are what sendWith returns when finished never fires.
struct Sent
{
    MailSender::Outcome outcome = MailSender::Outcome::Failed;
    QString error;
};

// The spy exists before send() so an early emission is not missed. isSending() being true right
// after send() shows that the send runs on in the event loop. The first emission carries the
// outcome and the error text.
Sent sendWith(MailSender& sender, const MailMessage& m, const MailSettings& s)
{
    QSignalSpy finished(&sender, &MailSender::finished);
    sender.send(m, s);
    EXPECT_TRUE(sender.isSending());
    EXPECT_TRUE(finished.wait(20000));
    if (finished.isEmpty())
        return {};
    return {finished.first().at(0).value<MailSender::Outcome>(), finished.first().at(1).toString()};
}

} // namespace

TEST(MailSender, LogsInOverPop3FirstAndKeepsThatConnectionUntilTheNextSend)
{
    // The first three replies serve the first POP3 connection (CAPA, USER, PASS). The last three
    // serve the second one, whose CAPA is refused.
    ScriptedMailServer pop3("+OK ready", {said("+OK\r\nUSER\r\nTOP\r\n."), said("+OK"), said("+OK logged in"),
                                          said("-ERR no CAPA"), said("+OK"), said("+OK")});
    // Each time the POP3 server offers no TLS, the SMTP server is asked first whether it would encrypt.
    ScriptedMailServer smtp("220 hi", QList{said("250 ok")} + kSmtpAcceptAll);
    FixedClock clock;
    MailSender sender(clock);
    sender.setPop3Port(pop3.port());
    const Sent first = sendWith(sender, message(), account(smtp.port()));
    EXPECT_EQ(first.outcome, MailSender::Outcome::Sent) << first.error.toStdString();
    EXPECT_EQ(pop3.received, QList<QByteArray>({"CAPA", "USER konto", "PASS geheim"}));
    ASSERT_EQ(smtp.sessions.size(), 2);
    // In the delivery session, index 0 is EHLO, 1 RSET, 2 MAIL and 3 the RCPT line.
    EXPECT_EQ(smtp.sessions[1].value(3), QByteArray("RCPT to:<anna@example.org>"));
    // The POP3 connection stays open after the mail is sent.
    EXPECT_EQ(pop3.connections, 1);

    // The next send closes the old POP3 connection first; a server without CAPA still gets the login.
    ScriptedMailServer smtp2("220 hi", QList{said("250 ok")} + kSmtpAcceptAll);
    const Sent second = sendWith(sender, message(), account(smtp2.port()));
    EXPECT_EQ(second.outcome, MailSender::Outcome::Sent);
    EXPECT_EQ(smtp2.sessions.size(), 2);
    ASSERT_EQ(pop3.connections, 2);
    // The QUIT of the first connection may arrive after the new connection's first lines.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pop3.sessions[0].contains("QUIT"); }, 5000));
    EXPECT_EQ(pop3.sessions[0], QList<QByteArray>({"CAPA", "USER konto", "PASS geheim", "QUIT"}));
    EXPECT_EQ(pop3.sessions[1], QList<QByteArray>({"CAPA", "USER konto", "PASS geheim"}));
}

TEST(MailSender, APop3FailureDoesNotStopTheMailButABadPortDoes)
{
    // The port of a server that is closed at once, so nothing listens there and the POP3 login
    // fails to connect.
    ScriptedMailServer closedPop3("+OK", {});
    const quint16 nobody = closedPop3.port();
    closedPop3.close();
    ScriptedMailServer smtp("220 hi", kSmtpAcceptAll);
    FixedClock clock;
    MailSender sender(clock);
    sender.setPop3Port(nobody);
    EXPECT_EQ(sendWith(sender, message(), account(smtp.port())).outcome, MailSender::Outcome::Sent);

    ScriptedMailServer unused("220 hi", kSmtpAcceptAll);
    MailSettings bad = account(unused.port());
    bad.smtpPort = QStringLiteral("25x");
    // An SMTP port that is no number ends the send with InvalidPort before any SMTP connection, as
    // the zero count of unused shows.
    const Sent refused = sendWith(sender, message(), bad);
    EXPECT_EQ(refused.outcome, MailSender::Outcome::InvalidPort);
    EXPECT_EQ(unused.connections, 0);
}

TEST(MailSender, ThePop3LoginIsEncryptedWheneverTheSmtpDeliveryIs)
{
    enum class Smtp
    {
        Plain,
        StartTls,
        FirstByteTls
    };
    // An EHLO reply without STARTTLS, and below one that offers it.
    const QByteArray ehloPlain = "250-hi\r\n250 SIZE 1000";
    const QByteArray ehloStartTls = "250-hi\r\n250 STARTTLS";
    // The EHLO reply offers STARTTLS, "220 go" answers STARTTLS and switches to TLS, and
    // kSmtpAcceptAll then answers the EHLO inside TLS and the delivery.
    const QList<ScriptedMailServer::Reply> smtpStartTls =
        QList<ScriptedMailServer::Reply>{said(ehloStartTls), {"220 go", Then::StartTls}} + kSmtpAcceptAll;
    const QByteArray capaStls = "+OK\r\nSTLS\r\nUSER\r\n.";
    // Multi-line CAPA replies ending in "."; only capaStls lists STLS.
    const QByteArray capaPlain = "+OK\r\nUSER\r\nTOP\r\n.";
    const QList<QByteArray> login = {"USER konto", "PASS geheim"};
    struct Row
    {
        const char* name;
        Smtp smtp = Smtp::Plain;
        QList<ScriptedMailServer::Reply> smtpScript = kSmtpAcceptAll;
        // When set, a first SMTP session only checks for STARTTLS, so the script starts with one
        // extra EHLO reply.
        bool smtpAsked = false; // a first SMTP session that only asks about STARTTLS
        // What listens where the login goes: POP3S when SMTP has TLS from the first byte, else POP3.
        bool pop3Listens = true;
        bool pop3Tls = false;
        QList<ScriptedMailServer::Reply> pop3Script = {};
        QList<QByteArray> pop3Receives = {};
        bool pop3Encrypted = false;
        const char* note = nullptr; // part of the note expected, none when null
    };
    // Where SMTP is encrypted and POP3 cannot be, no PASS may be sent and a note is expected.
    // Where SMTP is plain, the login goes in the clear unless POP3 offers STLS. In the rows
    // refused at STLS the later script replies are never used.
    const QList<Row> rows = {
        {.name = "TLS from the first byte: POP3S",
         .smtp = Smtp::FirstByteTls,
         .pop3Tls = true,
         .pop3Script = {said(capaPlain), said("+OK"), said("+OK in")},
         .pop3Receives = QList<QByteArray>{"CAPA"} + login,
         .pop3Encrypted = true},
        {.name = "TLS from the first byte, nothing listens for POP3S",
         .smtp = Smtp::FirstByteTls,
         .pop3Listens = false,
         .note = "kein TLS"},
        {.name = "TLS from the first byte, POP3 without TLS on the POP3S port",
         .smtp = Smtp::FirstByteTls,
         .pop3Script = {said(capaPlain), said("+OK"), said("+OK in")},
         .note = "TLS"},
        {.name = "STARTTLS: STLS, then the login in TLS",
         .smtp = Smtp::StartTls,
         .smtpScript = smtpStartTls,
         .pop3Script = {said(capaStls), {"+OK go", Then::StartTls}, said("+OK"), said("+OK in")},
         .pop3Receives = QList<QByteArray>{"CAPA", "STLS"} + login,
         .pop3Encrypted = true},
        {.name = "STARTTLS, POP3 without TLS",
         .smtp = Smtp::StartTls,
         .smtpScript = QList{said(ehloStartTls)} + smtpStartTls,
         .smtpAsked = true,
         .pop3Script = {said(capaPlain), said("-ERR no"), said("+OK"), said("+OK in")},
         .pop3Receives = {"CAPA", "STLS"},
         .note = "kein TLS"},
        {.name = "STARTTLS, POP3 without CAPA that knows STLS all the same",
         .smtp = Smtp::StartTls,
         .smtpScript = QList{said(ehloStartTls)} + smtpStartTls,
         .smtpAsked = true,
         .pop3Script = {said("-ERR what"), {"+OK go", Then::StartTls}, said("+OK"), said("+OK in")},
         .pop3Receives = QList<QByteArray>{"CAPA", "STLS"} + login,
         .pop3Encrypted = true},
        {.name = "plain on both sides: the login in the clear",
         .smtpScript = QList{said(ehloPlain), said(ehloPlain)} + kSmtpAcceptAll.mid(1),
         .smtpAsked = true,
         .pop3Script = {said(capaPlain), said("+OK"), said("+OK in")},
         .pop3Receives = QList<QByteArray>{"CAPA"} + login},
        {.name = "plain SMTP, POP3 with STLS: the login in TLS",
         .pop3Script = {said(capaStls), {"+OK go", Then::StartTls}, said("+OK"), said("+OK in")},
         .pop3Receives = QList<QByteArray>{"CAPA", "STLS"} + login,
         .pop3Encrypted = true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The third argument makes the server speak TLS from the first byte.
        ScriptedMailServer smtp("220 hi", row.smtpScript, row.smtp == Smtp::FirstByteTls);
        ScriptedMailServer pop3("+OK ready", row.pop3Script, row.pop3Tls);
        if (!row.pop3Listens)
            pop3.close();
        // The other POP3 port: the login must never go there.
        ScriptedMailServer otherPop3("+OK ready", {said(capaPlain), said("+OK"), said("+OK in")});
        FixedClock clock;
        MailSender sender(clock);
        sender.setLocalHostName(QStringLiteral("rechner"));
        // The scripted TLS servers need their certificate trusted through testCa().
        sender.setExtraTrustedCertificates({testCa()});
        const bool pop3s = row.smtp == Smtp::FirstByteTls;
        // Giving the SMTP server's port as the SMTP TLS port makes the account's port one with TLS
        // from the first byte. For that case POP3S goes to pop3 and plain POP3 to otherPop3;
        // otherwise the two are swapped.
        if (pop3s)
            sender.setSmtpTlsPort(smtp.port());
        sender.setPop3TlsPort(pop3s ? pop3.port() : otherPop3.port());
        sender.setPop3Port(pop3s ? otherPop3.port() : pop3.port());
        QSignalSpy notes(&sender, &MailSender::note);

        const Sent sent = sendWith(sender, message(), account(smtp.port()));
        EXPECT_EQ(sent.outcome, MailSender::Outcome::Sent) << sent.error.toStdString();
        EXPECT_EQ(otherPop3.connections, 0);
        // Only the first lines are compared, since what follows depends on how the login ends.
        EXPECT_EQ(pop3.received.mid(0, row.pop3Receives.size()), row.pop3Receives);
        // However the login ends, the password goes exactly where the expected lines say.
        EXPECT_EQ(pop3.received.contains("PASS geheim"), row.pop3Receives.contains("PASS geheim"));
        EXPECT_EQ(pop3.encrypted, row.pop3Encrypted);
        if (row.note) {
            ASSERT_EQ(notes.size(), 1);
            EXPECT_TRUE(notes[0][0].toString().contains(QLatin1String(row.note)))
                << notes[0][0].toString().toStdString();
        } else {
            EXPECT_TRUE(notes.isEmpty()) << notes.value(0).value(0).toString().toStdString();
        }
        // Only the session that delivers logs in; the question before it stops after EHLO.
        ASSERT_EQ(smtp.sessions.size(), row.smtpAsked ? 2 : 1);
        if (row.smtpAsked) {
            // The Quit of the question session may arrive after the delivery has finished, hence
            // the wait. "rechner" is the local host name set above.
            EXPECT_TRUE(QTest::qWaitFor([&] { return smtp.sessions[0].size() == 2; }, 5000));
            EXPECT_EQ(smtp.sessions[0], QList<QByteArray>({"ehlo rechner", "Quit"}));
        }
        EXPECT_EQ(smtp.encrypted, row.smtp != Smtp::Plain);
    }
}

TEST(MailSender, WithAnSmtpPortThatIsNoNumberThePop3LoginGoesOverTlsOrNotAtAll)
{
    // The CAPA reply lists no STLS, yet the sender sends STLS, since it cannot tell whether SMTP
    // would be encrypted. The refusal keeps the password from going out, and a single note reports
    // it.
    ScriptedMailServer pop3("+OK ready", {said("+OK\r\nUSER\r\n."), said("-ERR no"), said("+OK"), said("+OK")});
    FixedClock clock;
    MailSender sender(clock);
    sender.setPop3Port(pop3.port());
    QSignalSpy notes(&sender, &MailSender::note);
    MailSettings bad = account(25);
    bad.smtpPort = QStringLiteral("25x");
    EXPECT_EQ(sendWith(sender, message(), bad).outcome, MailSender::Outcome::InvalidPort);
    EXPECT_EQ(pop3.received.mid(0, 2), QList<QByteArray>({"CAPA", "STLS"}));
    EXPECT_FALSE(pop3.received.contains("PASS geheim"));
    EXPECT_EQ(notes.size(), 1);
}

// A real SMTP server that nobody here wrote: aiosmtpd from Debian, with AUTH LOGIN, on loopback.
TEST(MailSender, ARealServerReceivesTheMailIntact)
{
    TempDataDir inbox;
    QProcess server;
    // The script is started with the account name, password and inbox folder. It writes its port
    // as a line, so the wait ends on that line or on the server's exit.
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KONTURA_MAIL_TEST_DIR "/aiosmtpd_server.py"), "konto", "geheim", inbox.path()});
    ASSERT_TRUE(server.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.canReadLine() || server.state() == QProcess::NotRunning; }, 20000));
    // toUShort() gives 0 for anything but a port number, so a server that died without a port
    // fails the next assertion with its error output.
    const quint16 port = server.readLine().trimmed().toUShort();
    ASSERT_NE(port, 0) << server.readAllStandardError().toStdString();

    TempDataDir files;
    // An odd file name, a subject too long to fold at blanks and, in a second mail, a plain body line
    // longer than SMTP's limit.
    const QString fileName = "Grüße \"zum\" Fest.txt";
    // Control bytes and 0xff check that the attachment arrives byte for byte through base64.
    files.write(fileName, "Anhang\x01\x02\xff");
    MailMessage m;
    m.from = {"Jörg Absender", "ich@example.org"};
    m.to = {{"Anna Berg", "anna@example.org"}, {"", "bernd@example.org"}};
    m.cc = {{"", "kopie@example.org"}};
    m.bcc = {{"", "geheim@example.org"}};
    m.subject = "Alles Gute zum Geburtstag, liebe Grüße! " + QString(1200, u'x');
    // The line holding only "." must arrive unchanged, as the body comparison below checks.
    m.body = {"Hallo Anna,", "", "ALLES GUTE zu Deinem 30. Geburtstag!", "", ".", "Viele liebe Grüße", "X, Y und Z"};
    m.attachments = {files.file(fileName)};

    ScriptedMailServer closedPop3("+OK", {});
    const quint16 noPop3 = closedPop3.port();
    closedPop3.close();
    FixedClock clock;
    MailSender sender(clock);
    sender.setPop3Port(noPop3);
    const Sent sent = sendWith(sender, m, account(port));
    EXPECT_EQ(sent.outcome, MailSender::Outcome::Sent) << sent.error.toStdString();
    MailMessage ascii = m;
    ascii.body = {"Hallo", QString(1200, u'z')};
    const Sent sentAscii = sendWith(sender, ascii, account(port));
    EXPECT_EQ(sentAscii.outcome, MailSender::Outcome::Sent) << sentAscii.error.toStdString();

    // The server is let finish before its message files are read.
    server.closeWriteChannel();
    server.waitForFinished(10000);
    QFile received(inbox.file("message-1.json"));
    ASSERT_TRUE(received.open(QIODevice::ReadOnly)) << server.readAllStandardError().toStdString();
    const QJsonObject mail = QJsonDocument::fromJson(received.readAll()).object();
    EXPECT_EQ(mail["mail_from"].toString(), "ich@example.org");
    // Bcc recipients are in the envelope, but the Bcc header is never sent, as checked below.
    EXPECT_EQ(mail["rcpt_tos"].toArray(),
              QJsonArray({"anna@example.org", "bernd@example.org", "kopie@example.org", "geheim@example.org"}));
    EXPECT_EQ(mail["login"].toString(), "konto");
    const QJsonObject headers = mail["headers"].toObject();
    EXPECT_EQ(headers["Subject"].toString(), m.subject);
    EXPECT_EQ(headers["From"].toString(), "Jörg Absender <ich@example.org>");
    EXPECT_EQ(headers["To"].toString(), "Anna Berg <anna@example.org>, bernd@example.org");
    EXPECT_EQ(headers["Cc"].toString(), "kopie@example.org");
    EXPECT_FALSE(headers.contains("Bcc"));
    EXPECT_TRUE(headers["Date"].toString().startsWith("Sun, 13 Dec 2026 12:00:00 "))
        << headers["Date"].toString().toStdString();
    EXPECT_TRUE(headers["Message-ID"].toString().endsWith("@example.org>"))
        << headers["Message-ID"].toString().toStdString();
    // Carriage returns are removed because the lines arrive with CR LF endings.
    EXPECT_EQ(mail["body"].toString().remove(u'\r'), m.body.join("\n") + "\n");
    const QJsonArray attachments = mail["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject()["filename"].toString(), fileName);
    EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject()["content"].toString().toLatin1()),
              QByteArray("Anhang\x01\x02\xff"));

    QFile receivedAscii(inbox.file("message-2.json"));
    ASSERT_TRUE(receivedAscii.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(receivedAscii.readAll())["body"].toString().remove(u'\r'),
              ascii.body.join("\n") + "\n");
}

TEST(MailSender, CancelEndsTheRunningStepAtOnceAndReportsOnce)
{
    // More than the kernel buffers on loopback hold, so that some of it is still to go when cancelled.
    const QStringList bigBody(75000, QString(80, u'x'));
    struct Case
    {
        const char* name;
        QList<ScriptedMailServer::Reply> pop3; // empty: no POP3 server
        QList<ScriptedMailServer::Reply> smtp;
        QByteArray reached; // the line after which the send is cancelled
        bool big = false;
    };
    // The pop3 script of Silence stops replying after CAPA, the second smtp script stops after the
    // RSET, and the third case cancels while the large message is still in transit.
    const QList<Case> cases = {
        {"during the POP3 login", {{"", Then::Silence}}, kSmtpAcceptAll, "CAPA"},
        {"while SMTP waits for a reply", {}, {said("250 ok"), {"", Then::Silence}}, "Rset"},
        {"while the message goes out", {}, kSmtpAcceptAll, "Data", true},
    };
    for (const Case& c : cases) {
        ScriptedMailServer pop3("+OK ready", c.pop3);
        const quint16 pop3Port = pop3.port();
        // An empty POP3 script means no POP3 server at all, so the watched server is the SMTP one.
        if (c.pop3.isEmpty())
            pop3.close();
        ScriptedMailServer smtp("220 hi", c.smtp);
        // The server reads slowly so that much of the big message is still unsent at the cancel.
        if (c.big)
            smtp.readSlowly(32 * 1024, 10);
        ScriptedMailServer& waiting = c.pop3.isEmpty() ? smtp : pop3;
        FixedClock clock;
        MailSender sender(clock);
        sender.setPop3Port(pop3Port);
        // A time-out left running after the cancel would report within this time.
        sender.setTimeoutMs(1000);
        QSignalSpy finished(&sender, &MailSender::finished);
        MailMessage m = message();
        if (c.big)
            m.body += bigBody;
        sender.send(m, account(smtp.port()));
        // Waits until the watched server has received the chosen line and, for the big case, until
        // part of the message has arrived.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return waiting.received.contains(c.reached) && (!c.big || !smtp.message.isEmpty()); }, 10000))
            << c.name;
        // The send is still running here, so the cancel ends a step in progress.
        ASSERT_TRUE(finished.isEmpty()) << c.name;

        sender.cancel();
        // finished is emitted once and at once inside cancel(), with the outcome Cancelled and no
        // error text.
        ASSERT_EQ(finished.count(), 1) << c.name;
        EXPECT_EQ(finished.first().at(0).value<MailSender::Outcome>(), MailSender::Outcome::Cancelled) << c.name;
        EXPECT_TRUE(finished.first().at(1).toString().isEmpty()) << c.name;
        EXPECT_FALSE(sender.isSending()) << c.name;
        // What the kernel still held for the server arrives, but never the end of the message.
        EXPECT_TRUE(waiting.waitForClientGone(10000)) << c.name;
        if (c.big) {
            EXPECT_LT(smtp.message.size(), bigBody.size()) << c.name;
        }
        // A cancel during the POP3 login means SMTP is never contacted.
        if (&waiting == &pop3) {
            EXPECT_EQ(smtp.connections, 0) << c.name;
        }
        // A second cancel emits nothing more.
        sender.cancel();
        EXPECT_FALSE(finished.wait(1500)) << c.name;
        EXPECT_EQ(finished.count(), 1) << c.name;

        // The sender is ready for the next mail.
        ScriptedMailServer again("220 hi", kSmtpAcceptAll);
        EXPECT_EQ(sendWith(sender, message(), account(again.port())).outcome, MailSender::Outcome::Sent) << c.name;
    }
}

TEST(MailSender, CancelWithoutARunningSendDoesNothing)
{
    FixedClock clock;
    MailSender sender(clock);
    QSignalSpy finished(&sender, &MailSender::finished);
    // With no send running, cancel() emits nothing, as the count of one finished signal below
    // shows.
    sender.cancel();

    // Nor after a send that has ended: the delivered mail stays delivered.
    ScriptedMailServer closedPop3("+OK", {});
    const quint16 noPop3 = closedPop3.port();
    closedPop3.close();
    ScriptedMailServer smtp("220 hi", kSmtpAcceptAll);
    sender.setPop3Port(noPop3);
    sender.send(message(), account(smtp.port()));
    ASSERT_TRUE(finished.wait(20000));
    sender.cancel();
    // Processing events gives a queued emission from the late cancel() the chance to arrive before
    // the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).value<MailSender::Outcome>(), MailSender::Outcome::Sent);
}
