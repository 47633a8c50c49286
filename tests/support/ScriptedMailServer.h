#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

class QSslSocket;

// A mail server on 127.0.0.1 (a free port) that answers from a script and records every line the
// client sends. Each command line gets the next reply of the script; after a 354 reply the lines up to
// "." are the message and get the reply after that. A reply may close the connection, start TLS (the
// test certificate under tests/data/tls), or never come (to make the client wait for its time-out).
// QUIT is answered without the script ("221" for SMTP, "+OK" for POP3 greetings) and closes, since a
// client may quit an old connection while it opens the next. It stops with the test.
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
            Silence
        } then = Then::Continue;
    };

    // greeting is sent on connect (after the handshake when tlsFromStart). Stops listening when the
    // script is used up.
    ScriptedMailServer(QByteArray greeting, QList<Reply> replies, bool tlsFromStart = false);

    quint16 port() const { return serverPort(); }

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
        int session = 0;
    };
    void readLines(Connection& c);
    void reply(Connection& c);
    static void send(QSslSocket* socket, const QByteArray& text);

    QByteArray m_greeting;
    QList<Reply> m_replies;
    bool m_tlsFromStart;
    QList<Connection*> m_connections;
    int m_open = 0;
};

// ScriptedMailServer::Reply from a text.
inline ScriptedMailServer::Reply said(const QByteArray& text)
{
    return {text, ScriptedMailServer::Reply::Then::Continue};
}
