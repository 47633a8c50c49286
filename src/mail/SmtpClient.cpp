#include "SmtpClient.h"

#include <QHostInfo>
#include <QSslSocket>

SmtpClient::SmtpClient(QObject* parent) : QObject(parent), m_localHostName(QHostInfo::localHostName())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("Zeitüberschreitung: %1 antwortet nicht innerhalb von %2 s.")
                 .arg(m_server.host)
                 .arg(m_server.timeoutMs / 1000.0));
    });
}

SmtpClient::~SmtpClient()
{
    if (m_socket)
        m_socket->disconnect(this);
}

void SmtpClient::send(const MailServer& server, const QString& sender, const QStringList& recipients,
                      const QList<QByteArray>& data)
{
    m_server = server;
    m_sender = sender;
    m_recipients = recipients;
    m_data = data;
    m_replies = {};
    m_step = Step::Greeting;
    m_rcptIndex = 0;
    m_authenticated = false;
    m_mechanisms.clear();
    m_running = true;

    m_socket = server.newSocket(this);
    connect(m_socket, &QSslSocket::readyRead, this, &SmtpClient::readyRead);
    connect(m_socket, &QSslSocket::encrypted, this, &SmtpClient::encrypted);
    connect(m_socket, &QSslSocket::sslErrors, this, &SmtpClient::sslErrors);
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (m_step == Step::Quit)
            finish(true, {});
        else if (error == QAbstractSocket::RemoteHostClosedError)
            fail(QStringLiteral("Der Server %1 hat die Verbindung getrennt.").arg(m_server.host));
        else
            fail(QStringLiteral("Verbindung zu %1 fehlgeschlagen: %2").arg(m_server.host, m_socket->errorString()));
    });
    connect(m_socket, &QSslSocket::disconnected, this, [this] {
        if (m_step == Step::Quit)
            finish(true, {});
        else
            fail(QStringLiteral("Der Server %1 hat die Verbindung getrennt.").arg(m_server.host));
    });

    m_timer.start(server.timeoutMs);
    if (server.implicitTls)
        m_socket->connectToHostEncrypted(server.host, server.port);
    else
        m_socket->connectToHost(server.host, server.port);
}

void SmtpClient::command(Step step, const QByteArray& line)
{
    m_step = step;
    m_socket->write(line + "\r\n");
    m_timer.start(m_server.timeoutMs);
}

void SmtpClient::readyRead()
{
    if (!m_running)
        return;
    m_replies.feed(m_socket->readAll());
    while (m_running) {
        if (m_replies.failed()) {
            fail(QStringLiteral("Unverständliche Antwort des Servers %1.").arg(m_server.host));
            return;
        }
        const auto reply = m_replies.next();
        if (!reply)
            return;
        handle(*reply);
    }
}

void SmtpClient::encrypted()
{
    // After STARTTLS the session starts over with a new EHLO (RFC 3207); with TLS from the first byte
    // the greeting is still to come.
    if (m_running && m_step == Step::StartTls)
        command(Step::Ehlo, "ehlo " + m_localHostName.toUtf8());
}

void SmtpClient::sslErrors(const QList<QSslError>& errors)
{
    QStringList texts;
    for (const QSslError& error : errors)
        texts.append(error.errorString());
    fail(QStringLiteral("Dem Zertifikat des Servers %1 wird nicht vertraut: %2")
             .arg(m_server.host, texts.join(QStringLiteral("; "))));
}

void SmtpClient::handle(const ReplyReader::SmtpReply& reply)
{
    const auto unexpected = [&] {
        fail(QStringLiteral("Unerwartete Antwort des Servers %1: %2 %3")
                 .arg(m_server.host)
                 .arg(reply.code)
                 .arg(reply.lines.value(0)));
    };
    switch (m_step) {
    case Step::Greeting:
        if (reply.code != 220)
            return unexpected();
        return command(Step::Ehlo, "ehlo " + m_localHostName.toUtf8());
    case Step::Ehlo:
        if (reply.code != 250) {
            m_mechanisms.clear();
            return command(Step::Helo, "Helo " + m_localHostName.toUtf8());
        } else {
            const auto offered = ReplyReader::capabilities(reply);
            m_mechanisms = offered.authMechanisms;
            if (offered.startTls && !m_socket->isEncrypted())
                return command(Step::StartTls, "STARTTLS");
        }
        return afterHello();
    case Step::Helo:
        if (reply.code != 250)
            return unexpected();
        return afterHello();
    case Step::StartTls:
        // A server that offers encryption and then refuses it gets no password in the clear.
        if (reply.code != 220)
            return unexpected();
        m_replies = {};
        m_timer.start(m_server.timeoutMs);
        m_socket->startClientEncryption();
        return;
    case Step::Rset:
        if (m_mechanisms.contains(QStringLiteral("LOGIN")) && !m_authenticated)
            return command(Step::AuthLogin, "auth LOGIN");
        return mailFrom();
    case Step::AuthLogin:
        if (reply.code != 334)
            return unexpected();
        return command(Step::AuthUser, m_server.user.toUtf8().toBase64());
    case Step::AuthUser:
        if (reply.code != 334)
            return unexpected();
        return command(Step::AuthPassword, m_server.password.toUtf8().toBase64());
    case Step::AuthPassword:
        if (reply.code != 235)
            return unexpected();
        m_authenticated = true;
        return mailFrom();
    case Step::MailFrom:
    case Step::Rcpt:
        if (reply.code != 250)
            return unexpected();
        if (m_rcptIndex < m_recipients.size()) {
            const QString recipient = m_recipients[m_rcptIndex++];
            return command(Step::Rcpt, "RCPT to:<" + recipient.toUtf8() + '>');
        }
        return command(Step::Data, "Data");
    case Step::Data: {
        if (reply.code != 354)
            return unexpected();
        QByteArray text;
        for (const QByteArray& line : std::as_const(m_data)) {
            // A line that starts with "." would otherwise end the message early (or be cut).
            if (line.startsWith('.'))
                text += '.';
            text += line + "\r\n";
        }
        m_socket->write(text);
        return command(Step::Body, ".");
    }
    case Step::Body:
        if (reply.code != 250)
            return unexpected();
        return command(Step::Quit, "Quit");
    case Step::Quit:
        m_socket->disconnect(this);
        m_socket->disconnectFromHost();
        return finish(true, {});
    }
}

void SmtpClient::afterHello()
{
    command(Step::Rset, "Rset");
}

void SmtpClient::mailFrom()
{
    command(Step::MailFrom, "Mail from:<" + m_sender.toUtf8() + '>');
}

void SmtpClient::fail(const QString& error)
{
    if (!m_running)
        return;
    // Closing makes the socket report its own end; that must not come back here.
    m_socket->disconnect(this);
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->write("Quit\r\n");
        m_socket->flush();
    }
    m_socket->abort();
    finish(false, error);
}

void SmtpClient::finish(bool ok, const QString& error)
{
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    m_socket->disconnect(this);
    m_socket->deleteLater();
    m_socket = nullptr;
    emit finished(ok, error);
}
