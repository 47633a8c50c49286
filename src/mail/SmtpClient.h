#pragma once

#include "MailServer.h"
#include "ReplyReader.h"

#include <QObject>
#include <QSslError>
#include <QTimer>

#include <optional>

class QSslSocket;

// An address as it goes between "<" and ">" in MAIL FROM and RCPT TO.
struct EnvelopeAddress
{
    QByteArray bytes;           // the domain always in its ASCII (IDNA) form
    bool needsSmtpUtf8 = false; // the part before the "@" is not ASCII and goes as UTF-8
};

// One SMTP delivery without blocking the event loop: greeting, EHLO (HELO when refused), STARTTLS
// when offered, RSET, AUTH LOGIN when offered, MAIL, RCPT per recipient, DATA, QUIT, or all of it in
// TLS from the first byte. Every unexpected reply, a server silent for the time-out and a failed
// certificate check end the delivery with an error; the password never appears in an error text.
class SmtpClient final : public QObject
{
    Q_OBJECT

public:
    explicit SmtpClient(QObject* parent = nullptr);
    ~SmtpClient() override;

    // The name sent with EHLO/HELO; the machine's host name unless set.
    void setLocalHostName(const QString& name) { m_localHostName = name; }

    // Starts the delivery of data (the message lines without line ends, not yet dot-stuffed) from
    // sender to every recipient. finished() follows exactly once, unless cancel() comes first. An
    // address that cannot go into the envelope safely fails the delivery before any connection.
    void send(const MailServer& server, const QString& sender, const QStringList& recipients,
              const QList<QByteArray>& data);

    // Ends a running delivery at once: the connection is dropped and finished() does not follow.
    // Returns whether a delivery was running.
    bool cancel();

    // The envelope form of address, or nullopt and a German error text. Refused are control
    // characters (they could end the command line and smuggle in commands), "<", ">" and blanks
    // (they would end or split the address in the command) and a domain without an IDNA form.
    static std::optional<EnvelopeAddress> envelopeAddress(const QString& address, QString* error);

signals:
    // ok once the server has accepted the message, whatever happens at QUIT.
    void finished(bool ok, const QString& error);

private:
    enum class Step
    {
        Greeting,
        Ehlo,
        Helo,
        StartTls,
        Rset,
        AuthLogin,
        AuthUser,
        AuthPassword,
        MailFrom,
        Rcpt,
        Data,
        Upload,
        Body
    };

    void encrypted();
    void readyRead();
    void progress();
    void handle(const ReplyReader::SmtpReply& reply);
    void afterHello();
    void mailFrom();
    void writeMore();
    void delivered();
    void command(Step step, const QByteArray& line);
    void fail(const QString& error);
    void finish(bool ok, const QString& error);
    void sslErrors(const QList<QSslError>& errors);
    bool needsSmtpUtf8() const;

    QSslSocket* m_socket = nullptr;
    QTimer m_timer; // measures silence: restarts whenever bytes go out or come in
    ReplyReader::SmtpReplies m_replies;
    MailServer m_server;
    QString m_sender;
    QStringList m_recipients;
    EnvelopeAddress m_envelopeSender;
    QList<EnvelopeAddress> m_envelopeRecipients;
    QList<QByteArray> m_data;
    qsizetype m_uploadLine = 0; // the next line of m_data to hand to the socket
    QString m_localHostName;
    Step m_step = Step::Greeting;
    QStringList m_mechanisms; // AUTH mechanisms the server offers
    bool m_smtpUtf8Offered = false;
    qsizetype m_rcptIndex = 0;
    quint64 m_attempt = 0; // tells a late event of an earlier delivery from the current one
    bool m_authenticated = false;
    bool m_running = false;
};
