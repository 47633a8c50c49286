#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// Where and as whom the mail goes out, and how patient the client is.
struct MailServer
{
    QString host;
    quint16 port = 25;
    QString user;
    QString password;
    int timeoutMs = 30000;                           // for connecting and for every reply
    bool implicitTls = false;                        // TLS from the first byte, as on port 465
    QList<QSslCertificate> extraTrustedCertificates; // trusted besides the system's (a test's own CA)
};
