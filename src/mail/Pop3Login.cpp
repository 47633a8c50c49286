#include "Pop3Login.h"

#include <QSslSocket>

Pop3Login::Pop3Login(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { done(false); });
}

Pop3Login::~Pop3Login()
{
    quit();
}

bool Pop3Login::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void Pop3Login::quit()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->write("QUIT\r\n");
        m_socket->flush();
        m_socket->disconnectFromHost();
    } else {
        m_socket->abort();
    }
    m_socket->deleteLater();
    m_socket = nullptr;
    m_running = false;
    m_timer.stop();
}

void Pop3Login::cancel()
{
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void Pop3Login::login(const MailServer& server)
{
    quit();
    m_server = server;
    m_lines = {};
    m_capabilities.clear();
    m_step = Step::Greeting;
    m_running = true;

    m_socket = server.newSocket(this);
    connect(m_socket, &QSslSocket::readyRead, this, &Pop3Login::readyRead);
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        if (m_step == Step::Stls)
            user();
    });
    // A certificate that fails the check ends the login before the password is sent.
    connect(m_socket, &QSslSocket::sslErrors, this, [this] { done(false); });
    connect(m_socket, &QSslSocket::errorOccurred, this, [this] { done(false); });
    connect(m_socket, &QSslSocket::disconnected, this, [this] { done(false); });
    m_timer.start(server.timeoutMs);
    m_socket->connectToHost(server.host, server.port);
}

void Pop3Login::command(Step step, const QByteArray& line)
{
    m_step = step;
    m_socket->write(line + "\r\n");
    m_timer.start(m_server.timeoutMs);
}

void Pop3Login::user()
{
    command(Step::User, "USER " + m_server.user.toUtf8());
}

void Pop3Login::readyRead()
{
    if (!m_running)
        return;
    m_lines.feed(m_socket->readAll());
    while (m_running) {
        if (m_lines.failed())
            return done(false);
        const auto line = m_lines.nextLine();
        if (!line)
            return;
        handle(*line);
    }
}

void Pop3Login::handle(const QByteArray& line)
{
    const bool ok = ReplyReader::pop3Ok(line);
    switch (m_step) {
    case Step::Greeting:
        if (!ok)
            return done(false);
        return command(Step::Capa, "CAPA");
    case Step::Capa:
        // A server without CAPA answers "-ERR"; the login goes on as before there was CAPA.
        if (!ok)
            return user();
        m_step = Step::CapaList;
        return;
    case Step::CapaList:
        if (line != ".") {
            m_capabilities.append(line.startsWith("..") ? line.mid(1) : line);
            return;
        }
        if (ReplyReader::pop3Capabilities(m_capabilities).contains(QStringLiteral("STLS")) && !m_socket->isEncrypted())
            return command(Step::Stls, "STLS");
        return user();
    case Step::Stls:
        if (!ok)
            return done(false);
        m_lines = {};
        m_timer.start(m_server.timeoutMs);
        m_socket->startClientEncryption();
        return;
    case Step::User:
        if (!ok)
            return done(false);
        return command(Step::Pass, "PASS " + m_server.password.toUtf8());
    case Step::Pass:
        m_step = Step::LoggedIn;
        return done(ok);
    case Step::LoggedIn:
        return;
    }
}

void Pop3Login::done(bool loggedIn)
{
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    // A failed login leaves nothing open; a successful one keeps its connection until quit().
    if (!loggedIn)
        quit();
    emit finished(loggedIn);
}
