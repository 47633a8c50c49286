/*
 * Sends WebDAV requests one at a time and blocks in a local event loop until each is answered.
 * send() pins every request to the server of the first one and follows redirects itself, hop by
 * hop. sendOnce() performs a single exchange: it polls the shared cancel flag, supplies the
 * credentials once, and reduces Qt's reply to a Response that has either a status or an error,
 * never both. describe() turns such a Response into a sentence for the user.
 */
#include "DavClient.h"

#include <QAuthenticator>
#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

namespace {

// send() follows at most this many redirects; the next one ends the call with an error.
constexpr int kMaxRedirects = 5;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Same host and port; HTTP may become HTTPS, never the other way round.
bool mayFollow(const QUrl& from, const QUrl& to)
{
    if (!to.isValid() || to.host().compare(from.host(), Qt::CaseInsensitive) != 0)
        return false;
    const int defaultFrom = from.scheme() == u"https" ? 443 : 80;
    const int defaultTo = to.scheme() == u"https" ? 443 : 80;
    if (to.scheme() == from.scheme())
        return from.port(defaultFrom) == to.port(defaultTo);
    return from.scheme() == u"http" && to.scheme() == u"https";
}

// The server of origin, or the same host moved to HTTPS by a redirect (on any port HTTPS takes there).
bool sameServer(const QUrl& origin, const QUrl& url)
{
    if (url.host().compare(origin.host(), Qt::CaseInsensitive) != 0)
        return false;
    // A URL with the origin's scheme must also keep its port. A different scheme passes only if it
    // is https.
    return url.scheme() == origin.scheme() ? mayFollow(origin, url) : url.scheme() == u"https";
}

} // namespace

DavClient::DavClient(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_network(new QNetworkAccessManager(this)),
      m_cancelled(m_options.cancelled ? m_options.cancelled : std::make_shared<std::atomic<bool>>(false))
{
    // Qt must not follow redirects on its own, because send() has to check each target with
    // mayFollow() before any credentials reach it.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // A cached answer would hide another device's change.
    m_network->setCache(nullptr);
    // Qt emits this when the server answers 401. The lambda fills in the stored account once per
    // request; sendOnce() resets the counter before each request.
    connect(m_network, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply*, QAuthenticator* authenticator) {
                // Asked again within one request means the server refused the account: give up with 401
                // instead of asking forever.
                if (m_authenticationAttempts++ > 0 || m_options.user.isEmpty())
                    return;
                authenticator->setUser(m_options.user);
                authenticator->setPassword(m_options.password);
            });
}

DavClient::~DavClient() = default;

DavClient::Response DavClient::send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                                    const Headers& headers)
{
    // The first URL ever sent becomes the origin for this client's whole lifetime, so a client is
    // bound to one server.
    if (m_origin.isEmpty())
        m_origin = url;
    if (!sameServer(m_origin, url)) {
        Response refused;
        refused.url = url;
        refused.error = QStringLiteral("Der Server nennt die Adresse %1 auf einem anderen Server; sie wird nicht "
                                       "aufgerufen.")
                            .arg(url.toDisplayString());
        return refused;
    }
    QUrl target = url;
    // Each pass sends one request. On a redirect, the Location is resolved against the current
    // target, so a relative path such as "/dav/" stays on that host.
    for (int redirects = 0;; ++redirects) {
        Response response = sendOnce(verb, target, body, headers);
        if (!response.error.isEmpty() || !isRedirect(response.status))
            return response;
        const QUrl next = target.resolved(QUrl(response.location));
        // redirects counts the hops already followed. When the sixth request is also redirected,
        // redirects is 5, and the call stops with a status of 0.
        if (redirects == kMaxRedirects) {
            response.error = QStringLiteral("Zu viele Weiterleitungen (zuletzt nach %1).").arg(next.toDisplayString());
            response.status = 0;
            return response;
        }
        if (!mayFollow(target, next)) {
            response.error = QStringLiteral("Der Server leitet auf %1 weiter; Weiterleitungen werden nur auf "
                                            "demselben Server befolgt. Bitte tragen Sie diese Adresse ein, wenn "
                                            "sie stimmt.")
                                 .arg(next.toDisplayString());
            response.status = 0;
            return response;
        }
        target = next;
    }
}

DavClient::Response DavClient::sendOnce(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                                        const Headers& headers)
{
    Response response;
    response.url = url;
    // A request after cancel() goes nowhere. Because it has no status, ok() is false for it.
    if (*m_cancelled) {
        response.error = QStringLiteral("Abgebrochen.");
        return response;
    }
    if (url.scheme() != u"http" && url.scheme() != u"https") {
        response.error =
            QStringLiteral("Die Adresse %1 ist keine http- oder https-Adresse.").arg(url.toDisplayString());
        return response;
    }
    QNetworkRequest request(url);
    // Qt's transfer timeout restarts whenever data arrives, so it measures silence: 30000 ms stops
    // only a server that has sent nothing for 30 seconds.
    request.setTransferTimeout(int(m_options.silence.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // The default Content-Type is the XML type that PROPFIND and REPORT bodies need. A caller's
    // own Content-Type header, such as a vCard type for PUT, is kept.
    if (!body.isEmpty() && !request.hasRawHeader("Content-Type"))
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/xml; charset=utf-8"));

    // Reset per request, so each request may offer the credentials exactly once.
    m_authenticationAttempts = 0;
    QNetworkReply* reply = m_network->sendCustomRequest(request, verb, body);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer watch;
    watch.setInterval(100);
    // This polls the cancel flag every 100 ms from within the local loop. Aborting the reply
    // finishes it, which also ends the loop.
    connect(&watch, &QTimer::timeout, reply, [this, reply] {
        if (*m_cancelled)
            reply->abort();
    });
    watch.start();
    // If the reply has already finished, its finished signal has already fired, and the loop would
    // wait for a signal that never comes.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    watch.stop();

    // This is 0 when no HTTP status line arrived, for example when the host is unknown or the
    // connection was refused.
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    response.etag = QString::fromLatin1(reply->rawHeader("ETag")).trimmed();
    response.location = QString::fromUtf8(reply->rawHeader("Location")).trimmed();
    // QNetworkReply::NetworkError places connection errors below 100, proxy errors between 100 and
    // 199, and content errors from ContentAccessDenied (201) upward.
    QNetworkReply::NetworkError error = reply->error();
    // Qt does not always call a connection closed before the announced length an error.
    if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        error == QNetworkReply::NoError && length.isValid() && response.body.size() < length.toLongLong())
        error = QNetworkReply::RemoteHostClosedError;
    // The server's own answers (4xx, 5xx) are answers; only a missing one is an error here.
    if (*m_cancelled) {
        // A cancellation is reported as such, even though the reply itself only reports an aborted
        // operation.
        response.error = QStringLiteral("Abgebrochen.");
    } else if (response.status == 0 ||
               (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
               error == QNetworkReply::ProtocolFailure) {
        // Below the content errors lie those of the connection (a server that dropped it half-way among
        // them) and of proxies: whatever arrived is not the whole answer.
        switch (error) {
        // The user's cancellation was handled above, so an operation canceled here means the
        // transfer timeout fired. It gets the same text as a timeout.
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            response.error = QStringLiteral("Der Server %1 antwortet nicht mehr (%2 Sekunden ohne Daten).")
                                 .arg(url.host())
                                 .arg(m_options.silence.count() / 1000.0);
            break;
        case QNetworkReply::ConnectionRefusedError:
            response.error = QStringLiteral("Der Server %1 nimmt keine Verbindung an.").arg(url.authority());
            break;
        case QNetworkReply::HostNotFoundError:
            response.error = QStringLiteral("Den Server %1 gibt es nicht.").arg(url.host());
            break;
        case QNetworkReply::SslHandshakeFailedError:
            response.error = QStringLiteral("Das Zertifikat des Servers %1 ist nicht vertrauenswürdig: %2")
                                 .arg(url.host(), reply->errorString());
            break;
        case QNetworkReply::RemoteHostClosedError:
            response.error =
                QStringLiteral("Der Server %1 hat die Verbindung mitten in der Antwort beendet.").arg(url.host());
            break;
        default:
            response.error =
                QStringLiteral("Verbindung zu %1 fehlgeschlagen: %2").arg(url.host(), reply->errorString());
        }
    }
    // A status beside an error would let a caller take half an answer for a whole one.
    if (!response.error.isEmpty())
        response.status = 0;
    // The reply is freed later by an event loop, not here. The Response already holds copies of
    // everything needed from it.
    reply->deleteLater();
    return response;
}

// An error takes precedence over any status. Otherwise the status picks the sentence, and
// unexpected statuses such as 500 are named by number.
QString DavClient::describe(const Response& response)
{
    if (!response.error.isEmpty())
        return response.error;
    switch (response.status) {
    case 401:
        return QStringLiteral("Der Server hat die Anmeldung abgelehnt (Benutzer oder Kennwort falsch).");
    case 403:
        return QStringLiteral("Der Server verweigert den Zugriff auf %1.").arg(response.url.toDisplayString());
    case 404:
        return QStringLiteral("Unter %1 gibt es nichts.").arg(response.url.toDisplayString());
    default:
        return QStringLiteral("Der Server antwortet auf %1 mit dem Fehler %2.")
            .arg(response.url.toDisplayString())
            .arg(response.status);
    }
}
