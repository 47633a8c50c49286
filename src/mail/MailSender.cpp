#include "MailSender.h"

#include "MessageBuilder.h"
#include "config/Settings.h"
#include "platform/Clock.h"

MailSender::MailSender(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    connect(&m_pop3, &Pop3Login::finished, this, [this] { sendOverSmtp(); });
    connect(&m_pop3, &Pop3Login::skipped, this, &MailSender::note);
    connect(&m_smtp, &SmtpClient::finished, this,
            [this](bool ok, const QString& error) { done(ok ? Outcome::Sent : Outcome::Failed, error); });
}

MailServer MailSender::server(const QString& host, quint16 port) const
{
    // Port 465 is SMTP over TLS from the first byte (RFC 8314); every other port starts in the clear.
    return {host, port, m_user, m_password, m_timeoutMs, port == m_smtpTlsPort, m_extraTrust};
}

void MailSender::send(const MailMessage& message, const MailSettings& settings)
{
    m_sending = true;
    m_message = message;
    m_host = settings.smtpServer;
    m_portText = settings.smtpPort;
    m_user = settings.accountName;
    m_password = settings.password;
    // The connection of the last login ends only now, as the providers that want it expect.
    m_pop3.quit();
    // The login uses the SMTP password and so follows the SMTP connection: POP3S (RFC 8314) when SMTP
    // has TLS from the first byte, else the port that may start TLS with STLS. With a port that is no
    // number the SMTP side is unknown, and the login goes over TLS or not at all.
    bool isNumber = false;
    const int smtpPort = m_portText.trimmed().toInt(&isNumber);
    std::optional<MailServer> smtp;
    if (isNumber && smtpPort >= 1 && smtpPort <= 65535)
        smtp = server(m_host, quint16(smtpPort));
    const bool implicitTls = smtp && smtp->implicitTls;
    MailServer pop3 = server(m_host, implicitTls ? m_pop3TlsPort : m_pop3Port);
    pop3.implicitTls = implicitTls;
    m_pop3.login(pop3, smtp);
}

void MailSender::sendOverSmtp()
{
    bool isNumber = false;
    const int port = m_portText.trimmed().toInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535)
        return done(Outcome::InvalidPort,
                    QStringLiteral("Der SMTP-Server-Port \"%1\" ist keine Zahl.").arg(m_portText));
    QString error;
    const auto data = MessageBuilder::build(m_message, m_clock.now(), &error);
    if (!data)
        return done(Outcome::Failed, error);
    QStringList recipients;
    for (const auto* list : {&m_message.to, &m_message.cc, &m_message.bcc}) {
        for (const MailAddress& address : *list)
            recipients.append(address.address);
    }
    m_smtp.send(server(m_host, quint16(port)), m_message.from.address, recipients, *data);
}

void MailSender::cancel()
{
    if (!m_sending)
        return;
    m_pop3.cancel();
    m_smtp.cancel();
    done(Outcome::Cancelled, QString());
}

void MailSender::done(Outcome outcome, const QString& error)
{
    m_sending = false;
    emit finished(outcome, error);
}
