#pragma once

#include "MailServer.h"
#include "ReplyReader.h"

#include <QObject>
#include <QSslError>
#include <QTimer>

class QSslSocket;

// One SMTP delivery without blocking the event loop: greeting, EHLO (HELO when refused), STARTTLS
// when offered, RSET, AUTH LOGIN when offered, MAIL, RCPT per recipient, DATA, QUIT, or all of it in
// TLS from the first byte. Every unexpected reply, a silent server and a failed certificate check end
// the delivery with an error; the password never appears in an error text.
class SmtpClient final : public QObject
{
    Q_OBJECT

public:
    explicit SmtpClient(QObject* parent = nullptr);
    ~SmtpClient() override;

    // The name sent with EHLO/HELO; the machine's host name unless set.
    void setLocalHostName(const QString& name) { m_localHostName = name; }

    // Starts the delivery of data (the message lines without line ends, not yet dot-stuffed) from
    // sender to every recipient. finished() follows exactly once.
    void send(const MailServer& server, const QString& sender, const QStringList& recipients,
              const QList<QByteArray>& data);

signals:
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
        Body,
        Quit
    };

    void encrypted();
    void readyRead();
    void handle(const ReplyReader::SmtpReply& reply);
    void afterHello();
    void mailFrom();
    void command(Step step, const QByteArray& line);
    void fail(const QString& error);
    void finish(bool ok, const QString& error);
    void sslErrors(const QList<QSslError>& errors);

    QSslSocket* m_socket = nullptr;
    QTimer m_timer;
    ReplyReader::SmtpReplies m_replies;
    MailServer m_server;
    QString m_sender;
    QStringList m_recipients;
    QList<QByteArray> m_data;
    QString m_localHostName;
    Step m_step = Step::Greeting;
    QStringList m_mechanisms; // AUTH mechanisms the server offers
    qsizetype m_rcptIndex = 0;
    bool m_authenticated = false;
    bool m_running = false;
};
