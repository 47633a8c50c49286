#pragma once

#include "MailServer.h"
#include "ReplyReader.h"
#include "StartTlsProbe.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QSslSocket;

// The POP3 login some providers want before they accept mail over SMTP ("POP before SMTP"): greeting,
// CAPA, STLS when offered, USER, PASS. Whatever goes wrong is only reported through the result, since
// sending goes on regardless. The connection stays open until quit(), as providers expect.
//
// The login uses the password of the SMTP account, so it must not hand out in the clear what the SMTP
// connection protects: the password goes without TLS only when the SMTP server, asked beforehand, offers
// no STARTTLS and does not use TLS from the first byte. Otherwise the login runs in TLS (from the first
// byte when the server says so, else after STLS) or not at all, and skipped() tells why.
class Pop3Login final : public QObject
{
    Q_OBJECT

public:
    explicit Pop3Login(QObject* parent = nullptr);
    ~Pop3Login() override;

    // The name for the EHLO that asks the SMTP server about STARTTLS; the machine's host name unless set.
    void setLocalHostName(const QString& name) { m_localHostName = name; }

    // Starts the login at server (TLS from the first byte when server.implicitTls) ahead of a delivery to
    // smtp; without smtp (not known) the password goes over TLS only. finished() follows exactly once.
    void login(const MailServer& server, const std::optional<MailServer>& smtp);
    // Sends QUIT on an open connection and closes it.
    void quit();
    // Drops a login still under way at once, without finished(); a finished login stays open.
    void cancel();
    bool isConnected() const;

signals:
    // The login was left out so as not to send the password without TLS; reason is a German sentence.
    // finished(false) follows.
    void skipped(const QString& reason);
    void finished(bool loggedIn);

private:
    enum class Step
    {
        Greeting,
        Capa,
        CapaList,
        AskSmtp,
        Stls,
        User,
        Pass,
        LoggedIn
    };

    void readyRead();
    void handle(const QByteArray& line);
    void command(Step step, const QByteArray& line);
    void afterCapabilities(bool stlsOffered);
    void smtpAnswered(StartTlsProbe::Answer answer);
    void user();
    void fail(const QString& tlsReason = {});
    void done(bool loggedIn, const QString& skipReason = {});

    QSslSocket* m_socket = nullptr;
    QTimer m_timer;
    StartTlsProbe m_probe;
    ReplyReader::LineBuffer m_lines;
    QList<QByteArray> m_capabilities;
    MailServer m_server;
    std::optional<MailServer> m_smtp;
    QString m_localHostName;
    Step m_step = Step::Greeting;
    bool m_running = false;
    bool m_clearTextAllowed = false; // the SMTP server was asked and will not encrypt either
    bool m_tlsRequired = false;      // from here on only TLS will do: a failure before it is a skip
};
