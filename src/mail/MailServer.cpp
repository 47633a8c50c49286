/*
 * Builds the socket for a mail connection, with the certificate checks set up before any TLS
 * starts.
 */
#include "MailServer.h"

#include <QSslConfiguration>
#include <QSslSocket>

QSslSocket* MailServer::newSocket(QObject* parent) const
{
    auto* socket = new QSslSocket(parent);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Added to the default CAs, not put in their place, so servers the system trusts still pass.
    tls.addCaCertificates(extraTrustedCertificates);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(tls);
    socket->setPeerVerifyName(host);
    return socket;
}
