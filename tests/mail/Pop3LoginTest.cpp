/*
 * Drives Pop3Login against scripted local servers and checks, row by row, which commands reach the
 * POP3 server, whether the login succeeds and which skip note is reported. Each attempt goes
 * through the attempt helper, which starts the login and collects the finished and skipped
 * signals; the at helper builds the MailServer settings that both servers share. An SMTP server is
 * scripted alongside because the rows expect the client to ask it whether delivery will be
 * encrypted before a password goes out in the clear. A slow hand-written server checks that the
 * time-out counts pauses, not the whole login.
 */
#include "mail/Pop3Login.h"
#include "support/QtPrinters.h"
#include "support/ScriptedMailServer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Then = ScriptedMailServer::Reply::Then;

// Every server gets the same host, user and password, so rows differ only in port, time-out, TLS
// mode and trust in the test CA; "geheim" is the password the rows expect in PASS lines.
MailServer at(quint16 port, int timeoutMs = 10000, bool implicitTls = false, bool trustTestCa = true)
{
    MailServer server{QStringLiteral("127.0.0.1"),
                      port,
                      QStringLiteral("konto"),
                      QStringLiteral("geheim"),
                      timeoutMs,
                      implicitTls,
                      {}};
    if (trustTestCa)
        server.extraTrustedCertificates = {testCa()};
    return server;
}

struct Attempt
{
    bool loggedIn = false;
    QStringList notes;
};

// Waits up to 15 s for finished; if it never comes, the expectation fails and loggedIn stays
// false. loggedIn is the first argument of the first finished signal, and each skipped signal adds
// its first argument as a note.
Attempt attempt(Pop3Login& login, const MailServer& pop3, const std::optional<MailServer>& smtp)
{
    QSignalSpy finished(&login, &Pop3Login::finished);
    QSignalSpy skipped(&login, &Pop3Login::skipped);
    login.login(pop3, smtp);
    EXPECT_TRUE(finished.wait(15000));
    Attempt result;
    if (!finished.isEmpty())
        result.loggedIn = finished.first().at(0).toBool();
    for (const QList<QVariant>& args : std::as_const(skipped))
        result.notes.append(args.at(0).toString());
    return result;
}

// True when any line starts with USER or PASS, so a row can tell whether credentials went out at
// all, wherever in the exchange.
bool anyLogin(const QList<QByteArray>& lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](const QByteArray& line) { return line.startsWith("USER") || line.startsWith("PASS"); });
}

// Who is to be asked whether the delivery after the login will be encrypted.
enum class Smtp
{
    NotKnown,    // no SMTP server given
    Unreachable, // nobody listens on its port
    Scripted,    // a scripted server answering smtpGreeting and smtpScript
    FirstByteTls // TLS from the first byte: nothing to ask
};

} // namespace

TEST(Pop3Login, NeverSendsThePasswordWhereTlsWasRequiredAndFailed)
{
    // capaStls lists STLS and capaPlain does not; both end with the lone dot that closes a
    // multi-line POP3 reply.
    const QByteArray capaStls = "+OK\r\nSTLS\r\nUSER\r\n.";
    const QByteArray capaPlain = "+OK\r\nUSER\r\nTOP\r\n.";
    struct Row
    {
        const char* name;
        QList<ScriptedMailServer::Reply> pop3Script;
        bool pop3Tls = false; // TLS from the first byte
        Smtp smtp = Smtp::FirstByteTls;
        QByteArray smtpGreeting = "220 hi";
        QList<ScriptedMailServer::Reply> smtpScript = {};
        // False makes the client reject the scripted server's certificate.
        bool trustTestCa = true;
        // Rows that wait for silence use 1000 ms to stay short.
        int timeoutMs = 10000;
        // Checked only as a prefix of what the server received, and for whether it holds USER or
        // PASS.
        QList<QByteArray> pop3Receives;
        bool loggedIn = false;
        const char* note = nullptr; // part of the one note expected, none when null
    };
    // In these rows a POP3 server without STLS gets the password only when the SMTP server
    // answered HELO after refusing EHLO, so delivery would go in the clear anyway. An SMTP side
    // that is not known, unreachable, silent or garbled leaves the login skipped with a note.
    // Where the SMTP server offers STARTTLS, the client tries STLS even though CAPA failed.
    const QList<Row> rows = {
        {.name = "untrusted certificate from the first byte",
         .pop3Script = {said("+OK")},
         .pop3Tls = true,
         .trustTestCa = false,
         .note = "Zertifikat"},
        {.name = "untrusted certificate after STLS",
         .pop3Script = {said(capaStls), {"+OK go", Then::StartTls}},
         .smtp = Smtp::NotKnown,
         .trustTestCa = false,
         .pop3Receives = {"CAPA", "STLS"},
         .note = "Zertifikat"},
        {.name = "the SMTP side is not known",
         .pop3Script = {said(capaPlain), said("-ERR no")},
         .smtp = Smtp::NotKnown,
         .pop3Receives = {"CAPA", "STLS"},
         .note = "kein TLS"},
        {.name = "the SMTP server cannot be asked",
         .pop3Script = {said(capaPlain), said("-ERR no")},
         .smtp = Smtp::Unreachable,
         .pop3Receives = {"CAPA", "STLS"},
         .note = "kein TLS"},
        {.name = "the SMTP server is silent",
         .pop3Script = {said(capaPlain), said("-ERR no")},
         .smtp = Smtp::Scripted,
         .smtpScript = {{"", Then::Silence}},
         .timeoutMs = 1000,
         .pop3Receives = {"CAPA", "STLS"},
         .note = "kein TLS"},
        {.name = "the SMTP server garbles its greeting",
         .pop3Script = {said(capaPlain), said("-ERR no")},
         .smtp = Smtp::Scripted,
         .smtpGreeting = "hello",
         .pop3Receives = {"CAPA", "STLS"},
         .note = "kein TLS"},
        {.name = "the SMTP server offers STARTTLS, POP3 without CAPA knows STLS",
         .pop3Script = {said("-ERR what"), {"+OK go", Then::StartTls}, said("+OK"), said("+OK in")},
         .smtp = Smtp::Scripted,
         .smtpScript = {said("250-hi\r\n250 STARTTLS")},
         .pop3Receives = {"CAPA", "STLS", "USER konto", "PASS geheim"},
         .loggedIn = true},
        {.name = "the SMTP server refuses EHLO and so delivers in the clear after HELO",
         .pop3Script = {said(capaPlain), said("+OK"), said("+OK in")},
         .smtp = Smtp::Scripted,
         .smtpScript = {said("502 what")},
         .pop3Receives = {"CAPA", "USER konto", "PASS geheim"},
         .loggedIn = true},
        {.name = "STLS, then silence",
         .pop3Script = {said(capaStls), {"", Then::Silence}},
         .smtp = Smtp::NotKnown,
         .timeoutMs = 1000,
         .pop3Receives = {"CAPA", "STLS"},
         .note = "kein TLS"},
        // Failures once TLS is up, or before anything secret was due, are the ordinary kind: no note.
        {.name = "a wrong password inside TLS",
         .pop3Script = {said("-ERR what"), said("+OK"), said("-ERR wrong")},
         .pop3Tls = true,
         .pop3Receives = {"CAPA", "USER konto", "PASS geheim"}},
        {.name = "silence after CAPA",
         .pop3Script = {{"", Then::Silence}},
         .smtp = Smtp::NotKnown,
         .timeoutMs = 1000,
         .pop3Receives = {"CAPA"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMailServer pop3("+OK ready", row.pop3Script, row.pop3Tls);
        ScriptedMailServer smtpServer(row.smtpGreeting, row.smtpScript);
        // One SMTP server is always started; its settings are then dropped for NotKnown, its port
        // closed for Unreachable, or switched to TLS from the first byte, so all four cases share
        // one setup path.
        std::optional<MailServer> smtp = at(smtpServer.port(), row.timeoutMs);
        if (row.smtp == Smtp::NotKnown)
            smtp.reset();
        if (row.smtp == Smtp::Unreachable)
            smtpServer.close();
        if (row.smtp == Smtp::FirstByteTls)
            smtp->implicitTls = true;

        Pop3Login login;
        // The same name must come back as the EHLO argument checked below.
        login.setLocalHostName(QStringLiteral("rechner"));
        const Attempt result = attempt(login, at(pop3.port(), row.timeoutMs, row.pop3Tls, row.trustTestCa), smtp);
        EXPECT_EQ(result.loggedIn, row.loggedIn);
        EXPECT_EQ(login.isConnected(), row.loggedIn);
        // mid takes at most the first pop3Receives.size() lines, so later lines are not compared
        // here; the next check catches credentials sent there.
        EXPECT_EQ(pop3.received.mid(0, row.pop3Receives.size()), row.pop3Receives);
        // The count of received lines shows, on failure, how far the exchange went.
        EXPECT_EQ(anyLogin(pop3.received), anyLogin(row.pop3Receives)) << pop3.received.size();
        // With a note expected, exactly one skipped signal must have come, starting with the fixed
        // prefix and containing the row's text; otherwise none at all.
        if (row.note) {
            ASSERT_EQ(result.notes.size(), 1);
            EXPECT_TRUE(result.notes[0].startsWith(u"POP3-Anmeldung übersprungen: ")) << result.notes[0].toStdString();
            EXPECT_TRUE(result.notes[0].contains(QLatin1String(row.note))) << result.notes[0].toStdString();
        } else {
            EXPECT_EQ(result.notes, QStringList());
        }
        // Rows with an empty SMTP script are left out, since their server sends only the greeting.
        if (row.smtp == Smtp::Scripted && !row.smtpScript.isEmpty()) {
            // The question goes in the clear and carries nothing secret.
            EXPECT_TRUE(QTest::qWaitFor([&] { return smtpServer.received.contains("Quit"); }, 5000));
            // value(0) gives an empty array instead of failing when nothing was received.
            EXPECT_EQ(smtpServer.received.value(0), QByteArray("ehlo rechner"));
            EXPECT_FALSE(smtpServer.encrypted);
        }
    }
}

// Sends what it is given one line at a time, each a little while after the one before, and records
// the lines it receives.
class SlowPop3Server final : public QTcpServer
{
public:
    // The timer sends one queued line per tick and stops once the queue is empty; readyRead
    // restarts it, so the first answer line comes one pause after the command.
    explicit SlowPop3Server(int pauseMs) : m_pauseMs(pauseMs)
    {
        m_timer.callOnTimeout(this, [this] {
            if (m_queue.isEmpty())
                return m_timer.stop();
            m_socket->write(m_queue.takeFirst() + "\r\n");
        });
        // Port 0 lets the system choose a free port, read back through serverPort().
        listen(QHostAddress::LocalHost, 0);
    }

    QList<QByteArray> received;
    // Indexed by the position of the received line; a command beyond the list gets no answer,
    // since value returns an empty list.
    QList<QList<QByteArray>> answers; // per received line, the lines that answer it

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Only the latest connection's socket is kept; the test opens one.
        m_socket = new QTcpSocket(this);
        m_socket->setSocketDescriptor(descriptor);
        connect(m_socket, &QTcpSocket::readyRead, this, [this] {
            while (m_socket->canReadLine()) {
                received.append(m_socket->readLine().trimmed());
                m_queue += answers.value(received.size() - 1);
            }
            if (!m_timer.isActive())
                m_timer.start(m_pauseMs);
        });
        // The greeting goes out at once, without a pause.
        m_socket->write("+OK slow\r\n");
    }

private:
    int m_pauseMs;
    QTcpSocket* m_socket = nullptr;
    QTimer m_timer;
    QList<QByteArray> m_queue;
};

TEST(Pop3Login, TheTimeOutMeasuresSilenceNotTheWholeLogin)
{
    // The capability list takes longer than the time-out in all, but no pause comes near it.
    SlowPop3Server pop3(200);
    pop3.answers = {
        {"+OK", "USER", "TOP", "UIDL", "SASL PLAIN", "RESP-CODES", "PIPELINING", "EXPIRE 1", "."}, {"+OK"}, {"+OK"}};
    ScriptedMailServer smtp("220 hi", {said("250 ok")});
    Pop3Login login;
    const int timeoutMs = 1000;
    EXPECT_TRUE(attempt(login, at(pop3.serverPort(), timeoutMs), at(smtp.port(), timeoutMs)).loggedIn);
    // Neither the capability list offers STLS nor the EHLO reply STARTTLS, and the expected
    // commands hold no STLS.
    EXPECT_EQ(pop3.received, QList<QByteArray>({"CAPA", "USER konto", "PASS geheim"}));
}
