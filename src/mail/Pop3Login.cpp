#include "Pop3Login.h"

#include <QHostInfo>
#include <QSslSocket>

namespace {

QString noTls(const MailServer& server)
{
    return QStringLiteral("POP3-Anmeldung übersprungen: der Server %1 bietet auf Port %2 kein TLS an.")
        .arg(server.host)
        .arg(server.port);
}

} // namespace

Pop3Login::Pop3Login(QObject* parent) : QObject(parent), m_localHostName(QHostInfo::localHostName())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { fail(); });
    connect(&m_probe, &StartTlsProbe::finished, this, &Pop3Login::smtpAnswered);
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
    m_probe.abort();
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    // A connection halfway into TLS gets no more plain text, not even QUIT.
    const bool inStep = m_socket->isEncrypted() || m_socket->mode() == QSslSocket::UnencryptedMode;
    if (m_socket->state() == QAbstractSocket::ConnectedState && inStep) {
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
    m_probe.abort();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

void Pop3Login::login(const MailServer& server, const std::optional<MailServer>& smtp)
{
    quit();
    m_server = server;
    m_smtp = smtp;
    m_lines = {};
    m_capabilities.clear();
    m_step = Step::Greeting;
    m_clearTextAllowed = false;
    m_tlsRequired = server.implicitTls;
    m_running = true;

    m_socket = server.newSocket(this);
    connect(m_socket, &QSslSocket::readyRead, this, &Pop3Login::readyRead);
    // The time-out measures silence: every sign of life starts it again.
    connect(m_socket, &QSslSocket::connected, this, [this] { m_timer.start(m_server.timeoutMs); });
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        m_timer.start(m_server.timeoutMs);
        if (m_step == Step::Stls)
            user();
    });
    // A certificate that fails the check ends the login before the password is sent.
    connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& error : errors)
            texts.append(error.errorString());
        fail(QStringLiteral("POP3-Anmeldung übersprungen: dem Zertifikat des Servers %1 wird nicht vertraut: %2")
                 .arg(m_server.host, texts.join(QStringLiteral("; "))));
    });
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::SslHandshakeFailedError)
            return fail(QStringLiteral("POP3-Anmeldung übersprungen: keine TLS-Verbindung mit %1 möglich: %2")
                            .arg(m_server.host, m_socket->errorString()));
        fail();
    });
    connect(m_socket, &QSslSocket::disconnected, this, [this] { fail(); });
    m_timer.start(server.timeoutMs);
    if (server.implicitTls)
        m_socket->connectToHostEncrypted(server.host, server.port);
    else
        m_socket->connectToHost(server.host, server.port);
}

void Pop3Login::command(Step step, const QByteArray& line)
{
    m_step = step;
    m_socket->write(line + "\r\n");
    m_timer.start(m_server.timeoutMs);
}

void Pop3Login::afterCapabilities(bool stlsOffered)
{
    if (m_socket->isEncrypted())
        return user();
    if (stlsOffered || !m_smtp || m_smtp->implicitTls) {
        // Also unlisted: a server without CAPA may still know STLS, and a refusal only ends the login.
        m_tlsRequired = true;
        return command(Step::Stls, "STLS");
    }
    // Whether the password may go in the clear depends on the SMTP server; the connection here waits.
    m_step = Step::AskSmtp;
    m_timer.stop();
    m_probe.probe(*m_smtp, m_localHostName);
}

void Pop3Login::smtpAnswered(StartTlsProbe::Answer answer)
{
    if (!m_running || m_step != Step::AskSmtp)
        return;
    m_timer.start(m_server.timeoutMs);
    if (answer == StartTlsProbe::Answer::NotOffered) {
        m_clearTextAllowed = true;
        return user();
    }
    // The SMTP connection will be encrypted, or it is not known whether: only TLS will do here.
    m_tlsRequired = true;
    command(Step::Stls, "STLS");
}

void Pop3Login::user()
{
    if (!m_socket->isEncrypted() && !m_clearTextAllowed) {
        m_tlsRequired = true;
        return fail();
    }
    command(Step::User, "USER " + m_server.user.toUtf8());
}

void Pop3Login::readyRead()
{
    if (!m_running)
        return;
    if (m_step != Step::AskSmtp)
        m_timer.start(m_server.timeoutMs);
    m_lines.feed(m_socket->readAll());
    while (m_running) {
        if (m_lines.failed())
            return fail();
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
            return fail();
        return command(Step::Capa, "CAPA");
    case Step::Capa:
        // A server without CAPA answers "-ERR"; the login goes on as before there was CAPA.
        if (!ok)
            return afterCapabilities(false);
        m_step = Step::CapaList;
        return;
    case Step::CapaList:
        if (line != ".") {
            m_capabilities.append(line.startsWith("..") ? line.mid(1) : line);
            return;
        }
        return afterCapabilities(ReplyReader::pop3Capabilities(m_capabilities).contains(QStringLiteral("STLS")));
    case Step::AskSmtp:
        // Nothing is asked of the server meanwhile; what it says anyway must not pass for the STLS answer.
        return;
    case Step::Stls:
        if (!ok)
            return fail();
        m_lines = {};
        m_timer.start(m_server.timeoutMs);
        m_socket->startClientEncryption();
        return;
    case Step::User:
        if (!ok)
            return fail();
        return command(Step::Pass, "PASS " + m_server.password.toUtf8());
    case Step::Pass:
        m_step = Step::LoggedIn;
        return done(ok);
    case Step::LoggedIn:
        return;
    }
}

void Pop3Login::fail(const QString& tlsReason)
{
    if (!m_running)
        return;
    // Failing while only TLS would have done, before TLS was up, means the login was left out for safety.
    if (m_tlsRequired && !m_socket->isEncrypted())
        return done(false, tlsReason.isEmpty() ? noTls(m_server) : tlsReason);
    done(false);
}

void Pop3Login::done(bool loggedIn, const QString& skipReason)
{
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    m_probe.abort();
    // A failed login leaves nothing open; a successful one keeps its connection until quit().
    if (!loggedIn)
        quit();
    if (!skipReason.isEmpty())
        emit skipped(skipReason);
    emit finished(loggedIn);
}
