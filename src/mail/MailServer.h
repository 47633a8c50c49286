#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

class QObject;
class QSslSocket;

// Where and as whom the mail goes out, and how patient the client is.
struct MailServer
{
    QString host;
    quint16 port = 25;
    QString user;
    QString password;
    int timeoutMs = 30000;                           // the longest silence: nothing sent, nothing received
    bool implicitTls = false;                        // TLS from the first byte, as on port 465
    QList<QSslCertificate> extraTrustedCertificates; // trusted besides the system's (a test's own CA)

    // A socket for this server whose TLS, when it comes, checks the certificate against the system's
    // trust store (and the extra certificates) and the host name.
    QSslSocket* newSocket(QObject* parent) const;
};
