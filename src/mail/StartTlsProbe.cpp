/*
 * Opens a plain TCP connection, waits for a 220 greeting, sends EHLO and reports whether the
 * positive reply lists STARTTLS, then says QUIT. probe() makes a fresh socket and starts the
 * timer, readyRead() walks from greeting to EHLO reply, and done() tears the socket down and emits
 * finished(). A null m_socket marks an answer already given, which keeps finished() to one per
 * probe.
 */
#include "StartTlsProbe.h"

#include <QTcpSocket>

StartTlsProbe::StartTlsProbe(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { done(Answer::Unknown); });
}

StartTlsProbe::~StartTlsProbe()
{
    abort();
}

void StartTlsProbe::probe(const MailServer& server, const QString& localHostName)
{
    // A second probe() drops the earlier socket without emitting finished() for it.
    abort();
    m_localHostName = localHostName;
    m_timeoutMs = server.timeoutMs;
    m_replies = {};
    m_greeted = false;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &StartTlsProbe::readyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { done(Answer::Unknown); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { done(Answer::Unknown); });
    m_timer.start(m_timeoutMs);
    m_socket->connectToHost(server.host, server.port);
}

void StartTlsProbe::abort()
{
    m_timer.stop();
    if (!m_socket)
        return;
    // Cut loose first, so the aborted socket's error or disconnected signal cannot reach done().
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void StartTlsProbe::readyRead()
{
    if (!m_socket)
        return;
    // Restarted on each read, so the timer measures silence, not the whole exchange.
    m_timer.start(m_timeoutMs);
    m_replies.feed(m_socket->readAll());
    // done() sets m_socket to null, which ends the loop.
    while (m_socket) {
        if (m_replies.failed())
            return done(Answer::Unknown);
        const auto reply = m_replies.next();
        if (!reply)
            return;
        if (!m_greeted) {
            if (reply->code != 220)
                return done(Answer::Unknown);
            m_greeted = true;
            m_socket->write("ehlo " + m_localHostName.toUtf8() + "\r\n");
            continue;
        }
        // A refused EHLO counts as NotOffered: the delivery would go on with HELO in the clear.
        const bool offered = reply->code == 250 && ReplyReader::capabilities(*reply).startTls;
        return done(offered ? Answer::Offered : Answer::NotOffered);
    }
}

void StartTlsProbe::done(Answer answer)
{
    if (!m_socket)
        return;
    m_timer.stop();
    m_socket->disconnect(this);
    // QUIT only goes out on a live connection; otherwise the socket is just aborted.
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->write("Quit\r\n");
        m_socket->flush();
        m_socket->disconnectFromHost();
    } else {
        m_socket->abort();
    }
    m_socket->deleteLater();
    m_socket = nullptr;
    emit finished(answer);
}
