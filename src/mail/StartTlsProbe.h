#pragma once

#include "MailServer.h"
#include "ReplyReader.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

// Asks an SMTP server whether a delivery to it would be encrypted with STARTTLS, before anything secret
// is sent anywhere: greeting, EHLO, then QUIT. It decides as SmtpClient does: STARTTLS in a positive EHLO
// reply means TLS; a refused EHLO means the delivery goes on with HELO, in the clear.
class StartTlsProbe final : public QObject
{
    Q_OBJECT

public:
    enum class Answer
    {
        Offered,
        NotOffered,
        Unknown // no connection, no greeting, a silent or garbled server
    };

    explicit StartTlsProbe(QObject* parent = nullptr);
    ~StartTlsProbe() override;

    // Starts the question; finished() follows exactly once unless abort() comes first.
    void probe(const MailServer& server, const QString& localHostName);
    void abort();

signals:
    void finished(StartTlsProbe::Answer answer);

private:
    void readyRead();
    void done(Answer answer);

    QTcpSocket* m_socket = nullptr;
    QTimer m_timer;
    ReplyReader::SmtpReplies m_replies;
    QString m_localHostName;
    int m_timeoutMs = 30000;
    bool m_greeted = false;
};
