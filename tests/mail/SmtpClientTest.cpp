#include "mail/SmtpClient.h"
#include "support/QtPrinters.h"
#include "support/ScriptedMailServer.h"

#include <QFile>
#include <QSignalSpy>
#include <QSslCertificate>

#include <gtest/gtest.h>

namespace {

using Then = ScriptedMailServer::Reply::Then;

QSslCertificate testCa()
{
    QFile file(QStringLiteral(KONTURA_TEST_DATA "/tls/ca.pem"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QSslCertificate(file.readAll());
}

struct Delivery
{
    bool ok = false;
    QString error;
};

// Sends two lines from ich@x.de to two recipients and waits for the end.
Delivery deliver(ScriptedMailServer& server, MailServer settings = {}, const QList<QByteArray>& data = {"a", "b"})
{
    SmtpClient client;
    client.setLocalHostName(QStringLiteral("rechner"));
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    if (settings.user.isEmpty()) {
        settings.user = QStringLiteral("konto");
        settings.password = QStringLiteral("geheim!");
    }
    QSignalSpy finished(&client, &SmtpClient::finished);
    client.send(settings, "ich@x.de", {"anna@x.de", "bernd@y.de"}, data);
    EXPECT_TRUE(finished.wait(15000));
    if (finished.isEmpty())
        return {};
    EXPECT_EQ(finished.count(), 1);
    return {finished.first().at(0).toBool(), finished.first().at(1).toString()};
}

// MAIL, two RCPT, DATA, the message.
const QList<ScriptedMailServer::Reply> kAcceptAll = {said("250 ok"), said("250 ok"), said("250 ok"), said("354 go"),
                                                     said("250 queued")};

} // namespace

TEST(SmtpClient, LogsInWhenOfferedAndSendsEveryRecipient)
{
    ScriptedMailServer server("220 mail.test ESMTP",
                              QList<ScriptedMailServer::Reply>{said("250-mail.test\r\n250-SIZE 1000\r\n250-auth=PLAIN "
                                                                    "login\r\n250 AUTH LOGIN CRAM-MD5"),
                                                               said("250 reset"), said("334 VXNlcm5hbWU6"),
                                                               said("334 UGFzc3dvcmQ6"), said("235 ok")} +
                                  kAcceptAll);
    const Delivery d = deliver(server, {}, {"Subject: x", "", ".", "..zwei", "ende"});
    EXPECT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(server.received, QList<QByteArray>({"ehlo rechner", "Rset", "auth LOGIN",
                                                  "a29udG8=", "Z2VoZWltIQ==", "Mail from:<ich@x.de>",
                                                  "RCPT to:<anna@x.de>", "RCPT to:<bernd@y.de>", "Data", "Quit"}));
    EXPECT_EQ(server.message, QList<QByteArray>({"Subject: x", "", "..", "...zwei", "ende"}));
}

TEST(SmtpClient, WithoutLoginOnOfferOrAfterHeloNoAuthenticationIsTried)
{
    ScriptedMailServer noAuth(
        "220 hi",
        QList<ScriptedMailServer::Reply>{said("250-mail.test\r\n250 SIZE 10"), said("250 reset")} + kAcceptAll);
    EXPECT_TRUE(deliver(noAuth).ok);
    EXPECT_EQ(noAuth.received.mid(0, 3), QList<QByteArray>({"ehlo rechner", "Rset", "Mail from:<ich@x.de>"}));

    ScriptedMailServer helo("220 hi",
                            QList<ScriptedMailServer::Reply>{said("502 what"), said("250 hello"), said("250 reset")} +
                                kAcceptAll);
    EXPECT_TRUE(deliver(helo).ok);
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
        const bool refusedGreeting = c.replies.isEmpty();
        ScriptedMailServer server(refusedGreeting ? "554 go away" : "220 hi", c.replies);
        const Delivery d = deliver(server);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_TRUE(d.error.contains(c.errorPart)) << c.name << ": " << d.error.toStdString();
        EXPECT_FALSE(d.error.contains("geheim")) << c.name;
        server.waitForClientGone();
        EXPECT_EQ(server.received.value(server.received.size() - 1), c.lastCommand) << c.name;
    }
}

TEST(SmtpClient, ADroppedConnectionOrASilentServerIsAnError)
{
    ScriptedMailServer dropping("220 hi", {said("250 ok"), {"", Then::Close}});
    Delivery d = deliver(dropping);
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.error.contains("getrennt")) << d.error.toStdString();

    ScriptedMailServer silent("220 hi", {said("250 ok"), {"", Then::Silence}});
    MailServer impatient;
    impatient.timeoutMs = 300;
    d = deliver(silent, impatient);
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.error.contains("Zeitüberschreitung")) << d.error.toStdString();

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
    const QList<ScriptedMailServer::Reply> tlsScript = {said("250-mail.test\r\n250-STARTTLS\r\n250 AUTH LOGIN"),
                                                        {"220 go ahead", Then::StartTls},
                                                        said("250-mail.test\r\n250 AUTH LOGIN"),
                                                        said("250 reset"),
                                                        said("334 a"),
                                                        said("334 b"),
                                                        said("235 ok")};

    ScriptedMailServer trusted("220 hi", tlsScript + kAcceptAll);
    MailServer withTestCa;
    withTestCa.extraTrustedCertificates = {testCa()};
    const Delivery d = deliver(trusted, withTestCa);
    EXPECT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_TRUE(trusted.encrypted);
    EXPECT_EQ(trusted.received.mid(0, 4), QList<QByteArray>({"ehlo rechner", "STARTTLS", "ehlo rechner", "Rset"}));

    // Without trust in the test CA the handshake fails, and the password never leaves the machine.
    ScriptedMailServer untrusted("220 hi", tlsScript + kAcceptAll);
    const Delivery refused = deliver(untrusted);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains("Zertifikat")) << refused.error.toStdString();
    EXPECT_FALSE(untrusted.received.contains("auth LOGIN"));

    // TLS from the first byte (port 465).
    ScriptedMailServer implicit("220 hi",
                                QList<ScriptedMailServer::Reply>{said("250 ok"), said("250 reset")} + kAcceptAll, true);
    MailServer implicitTls = withTestCa;
    implicitTls.implicitTls = true;
    const Delivery overTls = deliver(implicit, implicitTls);
    EXPECT_TRUE(overTls.ok) << overTls.error.toStdString();
    EXPECT_TRUE(implicit.encrypted);
}
