#pragma once

#include "MailMessage.h"
#include "MailServer.h"
#include "Pop3Login.h"
#include "SmtpClient.h"

#include <QObject>

class Clock;
struct MailSettings;

// Sends one mail the way the mail window does: the POP3 login first (its failures do not matter; it
// runs in TLS whenever the SMTP connection does), then the message built at this moment (attachments
// read now) over SMTP.
class MailSender final : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        Sent,
        Failed,
        InvalidPort,
        Cancelled
    };

    explicit MailSender(Clock& clock, QObject* parent = nullptr);

    // Overrides for tests: the POP3 ports (110, and 995 for TLS from the first byte), the SMTP port that
    // means TLS from the first byte (465), the time-out, a CA to trust, the name for EHLO.
    void setPop3Port(quint16 port) { m_pop3Port = port; }
    void setPop3TlsPort(quint16 port) { m_pop3TlsPort = port; }
    void setSmtpTlsPort(quint16 port) { m_smtpTlsPort = port; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setExtraTrustedCertificates(const QList<QSslCertificate>& certificates) { m_extraTrust = certificates; }
    void setLocalHostName(const QString& name)
    {
        m_smtp.setLocalHostName(name);
        m_pop3.setLocalHostName(name);
    }

    // The server, account and sender come from settings. finished() follows exactly once.
    void send(const MailMessage& message, const MailSettings& settings);
    bool isSending() const { return m_sending; }
    // Ends a running send at once: connections dropped, finished(Cancelled) follows right away. A mail
    // the server has already accepted counts as sent, and without a send nothing happens.
    void cancel();

signals:
    void finished(MailSender::Outcome outcome, const QString& error);
    // Something worth a line in the log that does not change the outcome: a POP3 login left out
    // because it would have sent the password without TLS. Comes before finished().
    void note(const QString& text);

private:
    void sendOverSmtp();
    void done(Outcome outcome, const QString& error);
    MailServer server(const QString& host, quint16 port) const;

    Clock& m_clock;
    Pop3Login m_pop3;
    SmtpClient m_smtp;
    MailMessage m_message;
    QString m_host;
    QString m_portText;
    QString m_user;
    QString m_password;
    quint16 m_pop3Port = 110;
    quint16 m_pop3TlsPort = 995;
    quint16 m_smtpTlsPort = 465;
    int m_timeoutMs = 30000;
    QList<QSslCertificate> m_extraTrust;
    bool m_sending = false;
};
