/*
 * Serves scripted mail dialogues on a local port. Each accepted socket gets a Connection;
 * readLines splits its bytes into CRLF lines, and each command line or finished message takes the
 * next Reply, which perform carries out. The reply script and the recorded lines are shared by
 * every connection, so replies go on in order across reconnects. QUIT bypasses the script through
 * quitReply.
 */
#include "ScriptedMailServer.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>

namespace {

QByteArray tlsFile(const char* name)
{
    // An unreadable file gives empty bytes, and so an empty certificate or key.
    QFile file(QStringLiteral(KONTURA_TEST_DATA "/tls/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ScriptedMailServer::ScriptedMailServer(QByteArray greeting, QList<Reply> replies, bool tlsFromStart)
    : m_greeting(std::move(greeting)), m_replies(std::move(replies)), m_tlsFromStart(tlsFromStart)
{
    // A greeting starting with "+OK" gets "+OK bye"; any other, such as "220 ready", gets "221
    // bye".
    quitReply = {m_greeting.startsWith("+OK") ? QByteArray("+OK bye") : QByteArray("221 bye"), Reply::Then::Close};
    // Port 0 lets the system pick a free port, read back through port().
    listen(QHostAddress::LocalHost, 0);
}

ScriptedMailServer::~ScriptedMailServer()
{
    // The socket's lambdas hold c, so their connections to this server are cut before c is freed.
    for (Connection* c : m_connections) {
        c->socket->disconnect(this);
        delete c;
    }
}

void ScriptedMailServer::incomingConnection(qintptr descriptor)
{
    ++connections;
    ++m_open;
    auto* c = new Connection;
    m_connections.append(c);
    // The index is the list size before the append, so each connection writes to its own entry of
    // sessions.
    c->session = int(sessions.size());
    sessions.append(QList<QByteArray>());
    c->socket = new QSslSocket(this);
    c->socket->setSocketDescriptor(descriptor);
    // Certificate and key are set on plain connections too, so a later StartTls reply can encrypt.
    c->socket->setLocalCertificate(QSslCertificate(tlsFile("server.pem")));
    c->socket->setPrivateKey(QSslKey(tlsFile("server.key"), QSsl::Rsa));
    if (m_paceBytes > 0) {
        // Nothing is read as it arrives; a timer takes the next few bytes now and then.
        c->socket->setReadBufferSize(m_paceBytes);
        auto* pace = new QTimer(c->socket);
        connect(pace, &QTimer::timeout, this, [this, c] { readLines(*c); });
        pace->start(m_paceMs);
    } else {
        connect(c->socket, &QSslSocket::readyRead, this, [this, c] { readLines(*c); });
    }
    connect(c->socket, &QSslSocket::disconnected, this, [this] { --m_open; });
    connect(c->socket, &QSslSocket::encrypted, this, [this, c] {
        encrypted = true;
        if (m_tlsFromStart)
            send(c->socket, m_greeting);
    });
    if (m_tlsFromStart)
        c->socket->startServerEncryption();
    else
        send(c->socket, m_greeting);
}

void ScriptedMailServer::send(QSslSocket* socket, const QByteArray& text)
{
    socket->write(text + "\r\n");
    socket->flush();
}

void ScriptedMailServer::readLines(Connection& c)
{
    if (c.deaf)
        return;
    c.buffer += c.socket->readAll();
    qsizetype end;
    // deaf is checked per line because a reply may switch reading off in the middle of the buffer;
    // an unfinished line stays in buffer until more bytes come.
    while (!c.deaf && (end = c.buffer.indexOf("\r\n")) >= 0) {
        const QByteArray line = c.buffer.left(end);
        c.buffer.remove(0, end + 2);
        if (c.inData) {
            if (line == ".") {
                c.inData = false;
                reply(c);
            } else {
                message.append(line);
            }
            continue;
        }
        received.append(line);
        sessions[c.session].append(line);
        // Lines after QUIT in the same buffer are left unread.
        if (line.compare("quit", Qt::CaseInsensitive) == 0) {
            perform(c, quitReply);
            return;
        }
        reply(c);
    }
}

void ScriptedMailServer::reply(Connection& c)
{
    // With the script used up, the server hangs up instead of replying.
    if (m_replies.isEmpty()) {
        c.socket->disconnectFromHost();
        return;
    }
    perform(c, m_replies.takeFirst());
}

void ScriptedMailServer::perform(Connection& c, const Reply& next)
{
    switch (next.then) {
    case Reply::Then::Silence:
        return;
    case Reply::Then::Close:
        if (!next.text.isEmpty())
            send(c.socket, next.text);
        c.socket->disconnectFromHost();
        return;
    case Reply::Then::Reset: {
        // Closing with a zero linger time makes the kernel answer with RST instead of FIN.
        const linger immediately{1, 0};
        setsockopt(int(c.socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
        c.socket->abort();
        return;
    }
    case Reply::Then::StopReading:
        send(c.socket, next.text);
        c.deaf = true;
        // Qt stops taking bytes from the kernel once this little is buffered; the TCP window then closes.
        c.socket->setReadBufferSize(1);
        return;
    case Reply::Then::StartTls:
        send(c.socket, next.text);
        // Bytes that came in plain text after the command are dropped, not read as commands once
        // the handshake is done.
        c.buffer.clear();
        c.socket->startServerEncryption();
        return;
    case Reply::Then::Continue:
        send(c.socket, next.text);
        // A 354 reply switches to message mode; the next reply is taken only at the line ".".
        if (next.text.startsWith("354"))
            c.inData = true;
        return;
    }
}

bool ScriptedMailServer::waitForClientGone(int ms)
{
    // connections > 0 keeps this from passing before any client has connected; false after ms
    // without that.
    return QTest::qWaitFor([this] { return connections > 0 && m_open == 0; }, ms);
}
