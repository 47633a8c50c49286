#include "SmtpClient.h"

#include <QHostInfo>
#include <QSslSocket>
#include <QUrl>

#include <algorithm>

namespace {

// The message goes to the socket in pieces of about this size, the next one only when the socket has
// passed on most of the last; a slow server then shows as steady progress instead of one long wait.
constexpr qsizetype kUploadChunk = 64 * 1024;

// QUIT comes after the mail is delivered; a server that does not answer it is not waited for long.
constexpr int kQuitWaitMs = 2000;

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// The address for an error text, its control characters shown as their Unicode pictures (CR as ␍).
QString visible(const QString& address)
{
    QString result;
    for (const QChar c : address) {
        if (c.unicode() < 0x20)
            result += QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7f)
            result += QChar(0x2421);
        else if (isControl(c))
            result += QChar(0xfffd);
        else
            result += c;
    }
    return result;
}

// Appends one message line with a CR LF after it. A CR or LF inside the line would let the text end
// the message early ("\r\n.\r\n") and smuggle commands in after it, so each one becomes a proper line
// end; every resulting line that starts with "." gets one more in front.
void appendLine(QByteArray& out, QByteArrayView line)
{
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < line.size() && line[end] != '\r' && line[end] != '\n')
            ++end;
        const QByteArrayView piece = line.sliced(start, end - start);
        if (piece.startsWith('.'))
            out += '.';
        out += piece;
        out += "\r\n";
        if (end == line.size())
            return;
        start = end + (line[end] == '\r' && end + 1 < line.size() && line[end + 1] == '\n' ? 2 : 1);
        if (start == line.size())
            return;
    }
}

} // namespace

SmtpClient::SmtpClient(QObject* parent) : QObject(parent), m_localHostName(QHostInfo::localHostName())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("Zeitüberschreitung: Der Server %1 hat %2 s lang weder geantwortet noch Daten angenommen.")
                 .arg(m_server.host)
                 .arg(m_server.timeoutMs / 1000.0));
    });
}

SmtpClient::~SmtpClient()
{
    if (m_socket)
        m_socket->disconnect(this);
}

std::optional<EnvelopeAddress> SmtpClient::envelopeAddress(const QString& address, QString* error)
{
    const auto refuse = [&](const QString& text) -> std::optional<EnvelopeAddress> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (std::any_of(address.begin(), address.end(), isControl))
        return refuse(QStringLiteral("Die Adresse \"%1\" enthält ein Steuerzeichen und wird nicht verwendet.")
                          .arg(visible(address)));
    if (std::any_of(address.begin(), address.end(), [](QChar c) { return c == u'<' || c == u'>' || c.isSpace(); }))
        return refuse(
            QStringLiteral("Die Adresse \"%1\" enthält \"<\", \">\" oder ein Leerzeichen und wird nicht verwendet.")
                .arg(address));

    const qsizetype at = address.lastIndexOf(u'@');
    const QString local = at < 0 ? address : address.left(at);
    EnvelopeAddress result;
    result.needsSmtpUtf8 = !isAscii(local);
    result.bytes = local.toUtf8();
    if (at < 0)
        return result;
    const QString domain = address.mid(at + 1);
    // An ASCII domain goes as it is written; only one with other letters needs its "xn--" form.
    const QByteArray ace = isAscii(domain) ? domain.toLatin1() : QUrl::toAce(domain);
    if (ace.isEmpty() && !domain.isEmpty())
        return refuse(QStringLiteral("Die Domain der Adresse \"%1\" hat keine gültige ASCII-Form; die Adresse wird "
                                     "nicht verwendet.")
                          .arg(address));
    result.bytes += '@' + ace;
    return result;
}

void SmtpClient::send(const MailServer& server, const QString& sender, const QStringList& recipients,
                      const QList<QByteArray>& data)
{
    cancel();
    m_server = server;
    m_sender = sender;
    m_recipients = recipients;
    m_data = data;
    m_replies = {};
    m_step = Step::Greeting;
    m_rcptIndex = 0;
    m_uploadLine = 0;
    m_authenticated = false;
    m_smtpUtf8Offered = false;
    m_mechanisms.clear();
    m_envelopeRecipients.clear();
    m_running = true;
    const quint64 attempt = ++m_attempt;

    // Every address is checked before the connection exists, so a refused one never reaches the server.
    QString error;
    bool valid = true;
    if (const auto envelope = envelopeAddress(sender, &error))
        m_envelopeSender = *envelope;
    else
        valid = false;
    for (qsizetype i = 0; valid && i < recipients.size(); ++i) {
        if (const auto envelope = envelopeAddress(recipients[i], &error))
            m_envelopeRecipients.append(*envelope);
        else
            valid = false;
    }
    if (!valid) {
        // Reported from the event loop like every other end, never from inside send().
        QTimer::singleShot(0, this, [this, attempt, error] {
            if (attempt == m_attempt)
                finish(false, error);
        });
        return;
    }

    m_socket = server.newSocket(this);
    connect(m_socket, &QSslSocket::readyRead, this, &SmtpClient::readyRead);
    connect(m_socket, &QSslSocket::bytesWritten, this, &SmtpClient::progress);
    connect(m_socket, &QSslSocket::encryptedBytesWritten, this, &SmtpClient::progress);
    connect(m_socket, &QSslSocket::encrypted, this, &SmtpClient::encrypted);
    connect(m_socket, &QSslSocket::sslErrors, this, &SmtpClient::sslErrors);
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            fail(QStringLiteral("Der Server %1 hat die Verbindung getrennt.").arg(m_server.host));
        else
            fail(QStringLiteral("Verbindung zu %1 fehlgeschlagen: %2").arg(m_server.host, m_socket->errorString()));
    });
    connect(m_socket, &QSslSocket::disconnected, this,
            [this] { fail(QStringLiteral("Der Server %1 hat die Verbindung getrennt.").arg(m_server.host)); });

    m_timer.start(server.timeoutMs);
    if (server.implicitTls)
        m_socket->connectToHostEncrypted(server.host, server.port);
    else
        m_socket->connectToHost(server.host, server.port);
}

bool SmtpClient::cancel()
{
    if (!m_running)
        return false;
    m_running = false;
    m_timer.stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    return true;
}

void SmtpClient::command(Step step, const QByteArray& line)
{
    m_step = step;
    m_socket->write(line + "\r\n");
    m_timer.start(m_server.timeoutMs);
}

void SmtpClient::progress()
{
    if (!m_running)
        return;
    m_timer.start(m_server.timeoutMs);
    if (m_step == Step::Upload)
        writeMore();
}

void SmtpClient::readyRead()
{
    if (!m_running)
        return;
    m_timer.start(m_server.timeoutMs);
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
            m_smtpUtf8Offered = false;
            return command(Step::Helo, "Helo " + m_localHostName.toUtf8());
        } else {
            const auto offered = ReplyReader::capabilities(reply);
            m_mechanisms = offered.authMechanisms;
            m_smtpUtf8Offered = offered.smtpUtf8;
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
        if (m_rcptIndex < m_envelopeRecipients.size()) {
            const QByteArray& recipient = m_envelopeRecipients[m_rcptIndex++].bytes;
            return command(Step::Rcpt, "RCPT to:<" + recipient + '>');
        }
        return command(Step::Data, "Data");
    case Step::Data:
        if (reply.code != 354)
            return unexpected();
        m_step = Step::Upload;
        return writeMore();
    case Step::Upload:
        // The server may refuse while the message is still on its way (too big, for one).
        return unexpected();
    case Step::Body:
        if (reply.code != 250)
            return unexpected();
        return delivered();
    }
}

bool SmtpClient::needsSmtpUtf8() const
{
    return m_envelopeSender.needsSmtpUtf8 ||
           std::any_of(m_envelopeRecipients.begin(), m_envelopeRecipients.end(),
                       [](const EnvelopeAddress& address) { return address.needsSmtpUtf8; });
}

void SmtpClient::afterHello()
{
    // Known only now: whether the server takes addresses whose part before the "@" is not ASCII.
    if (needsSmtpUtf8() && !m_smtpUtf8Offered) {
        QString address = m_sender;
        for (qsizetype i = 0; !m_envelopeSender.needsSmtpUtf8 && i < m_envelopeRecipients.size(); ++i) {
            if (m_envelopeRecipients[i].needsSmtpUtf8) {
                address = m_recipients[i];
                break;
            }
        }
        return fail(
            QStringLiteral("Die Adresse \"%1\" enthält vor dem \"@\" Zeichen außerhalb von ASCII; der Server %2 "
                           "nimmt solche Adressen nicht an (kein SMTPUTF8).")
                .arg(address, m_server.host));
    }
    command(Step::Rset, "Rset");
}

void SmtpClient::mailFrom()
{
    QByteArray line = "Mail from:<" + m_envelopeSender.bytes + '>';
    if (needsSmtpUtf8())
        line += " SMTPUTF8";
    command(Step::MailFrom, line);
}

void SmtpClient::writeMore()
{
    while (m_running && m_step == Step::Upload &&
           m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite() < kUploadChunk) {
        if (m_uploadLine == m_data.size())
            return command(Step::Body, ".");
        QByteArray chunk;
        while (m_uploadLine < m_data.size() && chunk.size() < kUploadChunk)
            appendLine(chunk, m_data[m_uploadLine++]);
        m_socket->write(chunk);
    }
}

void SmtpClient::delivered()
{
    // The server has taken the mail, so it counts as sent whatever QUIT brings. The connection closes
    // on its own: at QUIT's reply, at an error, or after a short wait, not the whole time-out.
    QSslSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    connect(socket, &QSslSocket::readyRead, socket, [socket] {
        socket->readAll();
        socket->disconnectFromHost();
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::errorOccurred, socket, drop);
    QTimer::singleShot(std::min(kQuitWaitMs, m_server.timeoutMs), socket, drop);
    socket->write("Quit\r\n");
    finish(true, {});
}

void SmtpClient::fail(const QString& error)
{
    if (!m_running)
        return;
    if (m_socket) {
        // Closing makes the socket report its own end; that must not come back here.
        m_socket->disconnect(this);
        if (m_socket->state() == QAbstractSocket::ConnectedState) {
            m_socket->write("Quit\r\n");
            m_socket->flush();
        }
        m_socket->abort();
    }
    finish(false, error);
}

void SmtpClient::finish(bool ok, const QString& error)
{
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    emit finished(ok, error);
}
