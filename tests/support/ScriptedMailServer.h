#pragma once

#include <QByteArray>
#include <QFile>
#include <QSslCertificate>
#include <QList>
#include <QTcpServer>

class QSslSocket;

// A mail server on 127.0.0.1 (a free port) that answers from a script and records every line the
// client sends. Each command line gets the next reply of the script; after a 354 reply the lines up to
// "." are the message and get the reply after that. A reply may close the connection (politely or with
// a reset), start TLS (the test certificate under tests/data/tls), never come (to make the client wait
// for its time-out), or be the last thing the server does before it stops reading altogether. QUIT is
// answered without the script (quitReply: "221" for SMTP, "+OK" for POP3 greetings, then close), since
// a client may quit an old connection while it opens the next. It stops with the test.
class ScriptedMailServer final : public QTcpServer
{
    Q_OBJECT

public:
    struct Reply
    {
        QByteArray text; // may hold several lines separated by "\r\n"; the last "\r\n" is added
        enum class Then
        {
            Continue,
            StartTls,
            Close,
            Reset,      // closes at once with a TCP reset
            Silence,    // no reply; the server goes on reading
            StopReading // sends the text, then reads nothing more, so the client's writes back up
        } then = Then::Continue;
    };

    // greeting is sent on connect (after the handshake when tlsFromStart). Stops listening when the
    // script is used up.
    ScriptedMailServer(QByteArray greeting, QList<Reply> replies, bool tlsFromStart = false);

    quint16 port() const { return serverPort(); }

    // A slow link: from now on each connection takes at most bytes at a time, with a pause of ms
    // between reads; TCP's flow control then holds the client back to that pace.
    void readSlowly(int bytes, int ms)
    {
        m_paceBytes = bytes;
        m_paceMs = ms;
    }

    Reply quitReply; // what QUIT gets

    QList<QByteArray> received;        // command lines as they arrived ("Data" included, message lines not)
    QList<QList<QByteArray>> sessions; // the same, one list per connection
    QList<QByteArray> message;         // the lines between "Data" and ".", as sent (dot-stuffing kept)
    bool encrypted = false;            // whether TLS was ever set up on a connection
    int connections = 0;

    // Lets the event loop run until the client closed every connection or ms passed.
    bool waitForClientGone(int ms = 5000);
    ~ScriptedMailServer() override;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection
    {
        QSslSocket* socket = nullptr;
        QByteArray buffer;
        bool inData = false;
        bool deaf = false;
        int session = 0;
    };
    void readLines(Connection& c);
    void reply(Connection& c);
    void perform(Connection& c, const Reply& reply);
    static void send(QSslSocket* socket, const QByteArray& text);

    QByteArray m_greeting;
    QList<Reply> m_replies;
    bool m_tlsFromStart;
    QList<Connection*> m_connections;
    int m_open = 0;
    int m_paceBytes = 0;
    int m_paceMs = 0;
};

// ScriptedMailServer::Reply from a text.
inline ScriptedMailServer::Reply said(const QByteArray& text)
{
    return {text, ScriptedMailServer::Reply::Then::Continue};
}

// The authority that signed the servers' test certificate (tests/data/tls), for clients to trust.
inline QSslCertificate testCa()
{
    QFile file(QStringLiteral(KONTURA_TEST_DATA "/tls/ca.pem"));
    return file.open(QIODevice::ReadOnly) ? QSslCertificate(file.readAll()) : QSslCertificate();
}
