/*
 * Runs a Radicale server as a python3 child process on a free loopback port, with its users file,
 * config, storage and log in a temporary folder. The constructor writes the files, starts the
 * process and polls the port for up to 30 seconds. running() becomes true on the first connect;
 * otherwise why() holds the log. request() sends one blocking, authenticated request as kUser and
 * returns the status, body and ETag. createAddressBook builds on request() with MKCOL, and the
 * destructor stops the process.
 */
#include "RadicaleServer.h"

#include "ScriptedMailServer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

const QString RadicaleServer::kUser = QStringLiteral("anna");
const QString RadicaleServer::kPassword = QStringLiteral("geheim");

namespace {

quint16 freePort()
{
    // Listening on port 0 lets the system choose a port. The probe server closes when the function
    // returns, which leaves the port to Radicale.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

} // namespace

RadicaleServer::RadicaleServer(Transport transport) : m_transport(transport)
{
    m_port = freePort();
    const QString dir = m_folder.path();
    // The password is stored as is, to match htpasswd_encryption = plain in the config.
    write(dir + "/users", (kUser + ":" + kPassword + "\n").toUtf8());
    // For Https, the TLS lines point at the test certificate and key under KONTURA_TEST_DATA. For
    // Http the placeholder is empty.
    const QString tls = transport == Transport::Https
                            ? QStringLiteral("ssl = True\ncertificate = %1/tls/server.pem\nkey = %1/tls/server.key\n")
                                  .arg(KONTURA_TEST_DATA)
                            : QString();
    // arg(m_port) fills %1; arg(dir, tls) then fills %2 with the folder, used for both the users
    // file and the storage, and %3 with the TLS lines.
    write(dir + "/config", QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n%3\n[auth]\ntype = htpasswd\n"
                                          "htpasswd_filename = %2/users\nhtpasswd_encryption = plain\n\n"
                                          "[rights]\ntype = owner_only\n\n[storage]\nfilesystem_folder = %2/storage\n\n"
                                          "[web]\ntype = none\n\n[logging]\nlevel = warning\n")
                               .arg(m_port)
                               .arg(dir, tls)
                               .toUtf8());
    m_process = std::make_unique<QProcess>();
    // Output and errors both go to the log file, whose text becomes why() if the start fails.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(dir + "/log");
    m_process->start("/usr/bin/python3", {"-m", "radicale", "--config", dir + "/config"});
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // A process that has already exited will never listen, so waiting stops and the log is
        // reported.
        if (m_process->state() == QProcess::NotRunning)
            break;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        // A connection within 500 ms means Radicale is listening and ready.
        if (probe.waitForConnected(500)) {
            m_running = true;
            return;
        }
        QThread::msleep(100);
    }
    QFile log(dir + "/log");
    log.open(QIODevice::ReadOnly);
    m_why = "Radicale did not start: " + QString::fromUtf8(log.readAll());
}

RadicaleServer::~RadicaleServer()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Asks the server to stop, and kills it if it has not exited within five seconds.
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(5000);
    }
}

QUrl RadicaleServer::root() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/")
                    .arg(m_transport == Transport::Https ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_port));
}

QUrl RadicaleServer::createAddressBook(const QString& name)
{
    const QUrl url = root().resolved(QUrl(kUser + "/" + name + "/"));
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<mkcol xmlns=\"DAV:\" xmlns:CR=\"urn:ietf:params:xml:ns:carddav\"><set><prop>"
                            "<resourcetype><collection/><CR:addressbook/></resourcetype>"
                            "<displayname>" +
                            name.toUtf8() + "</displayname></prop></set></mkcol>";
    request("MKCOL", url, body, "application/xml; charset=utf-8");
    return url;
}

RadicaleServer::Reply RadicaleServer::request(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                                              const QByteArray& contentType)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Basic " + (kUser + ":" + kPassword).toUtf8().toBase64());
    if (!body.isEmpty())
        request.setRawHeader("Content-Type", contentType);
    // Depth 1 limits the listing to the collection and its direct members.
    if (verb == "PROPFIND" || verb == "REPORT")
        request.setRawHeader("Depth", "1");
    // A stalled transfer is aborted after 20 seconds, which finishes the reply and lets the loop
    // below return.
    request.setTransferTimeout(20000);
    if (m_transport == Transport::Https) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The test CA is added to the default trust store, so the server's test certificate is
        // accepted.
        tls.addCaCertificate(testCa());
        request.setSslConfiguration(tls);
    }
    QNetworkReply* reply = network.sendCustomRequest(request, verb, body);
    // The local event loop blocks this call until the reply has finished.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // The status is 0 when no HTTP response arrived, for example after a timeout or a TLS failure.
    Reply result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                 reply->rawHeader("ETag")};
    reply->deleteLater();
    return result;
}
