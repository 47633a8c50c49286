#include "ScriptedMailServer.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>
#include <QTest>

namespace {

QByteArray tlsFile(const char* name)
{
    QFile file(QStringLiteral(KONTURA_TEST_DATA "/tls/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ScriptedMailServer::ScriptedMailServer(QByteArray greeting, QList<Reply> replies, bool tlsFromStart)
    : m_greeting(std::move(greeting)), m_replies(std::move(replies)), m_tlsFromStart(tlsFromStart)
{
    listen(QHostAddress::LocalHost, 0);
}

ScriptedMailServer::~ScriptedMailServer()
{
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
    c->session = int(sessions.size());
    sessions.append(QList<QByteArray>());
    c->socket = new QSslSocket(this);
    c->socket->setSocketDescriptor(descriptor);
    c->socket->setLocalCertificate(QSslCertificate(tlsFile("server.pem")));
    c->socket->setPrivateKey(QSslKey(tlsFile("server.key"), QSsl::Rsa));
    connect(c->socket, &QSslSocket::readyRead, this, [this, c] { readLines(*c); });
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
    c.buffer += c.socket->readAll();
    qsizetype end;
    while ((end = c.buffer.indexOf("\r\n")) >= 0) {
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
        if (line.compare("quit", Qt::CaseInsensitive) == 0) {
            send(c.socket, m_greeting.startsWith("+OK") ? QByteArray("+OK bye") : QByteArray("221 bye"));
            c.socket->disconnectFromHost();
            return;
        }
        reply(c);
    }
}

void ScriptedMailServer::reply(Connection& c)
{
    if (m_replies.isEmpty()) {
        c.socket->disconnectFromHost();
        return;
    }
    const Reply next = m_replies.takeFirst();
    switch (next.then) {
    case Reply::Then::Silence:
        return;
    case Reply::Then::Close:
        if (!next.text.isEmpty())
            send(c.socket, next.text);
        c.socket->disconnectFromHost();
        return;
    case Reply::Then::StartTls:
        send(c.socket, next.text);
        c.buffer.clear();
        c.socket->startServerEncryption();
        return;
    case Reply::Then::Continue:
        send(c.socket, next.text);
        if (next.text.startsWith("354"))
            c.inData = true;
        return;
    }
}

bool ScriptedMailServer::waitForClientGone(int ms)
{
    return QTest::qWaitFor([this] { return connections > 0 && m_open == 0; }, ms);
}
