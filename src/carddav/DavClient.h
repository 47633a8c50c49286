#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// HTTP for a WebDAV server, one request at a time, each returning when it is answered. It waits in an
// event loop of its own, so it runs in a worker thread (or a terminal command) and the window stays
// responsive. Time-outs count silence, not the whole transfer, so a big address book on a slow line
// still arrives. Requests, and redirects, go only to the server of the first request (HTTP may become
// HTTPS, never the other way round), whatever addresses its answers name, so the password goes nowhere
// else; certificates are checked, and there is no switch to skip that.
class DavClient final : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString user;
        QString password;
        std::chrono::milliseconds silence{std::chrono::seconds(30)};
        // Set from another thread to end the request under way and every later one.
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    explicit DavClient(Options options, QObject* parent = nullptr);
    ~DavClient() override;

    struct Response
    {
        int status = 0;
        QByteArray body;
        QString etag;     // the ETag header, quotes included
        QString location; // the Location header of a 201
        QUrl url;         // where the answer came from, redirects followed
        QString error;    // why there is no answer (German); empty when the server answered
        bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
    };
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    Response send(const QByteArray& verb, const QUrl& url, const QByteArray& body = {}, const Headers& headers = {});

    // From any thread: the request under way ends at once with an error, and every later one too.
    void cancel() { *m_cancelled = true; }
    bool cancelled() const { return *m_cancelled; }

    // A failed response as a sentence for the user.
    static QString describe(const Response& response);

private:
    Response sendOnce(const QByteArray& verb, const QUrl& url, const QByteArray& body, const Headers& headers);

    Options m_options;
    QUrl m_origin; // of the first request: the only server the password goes to
    QNetworkAccessManager* m_network;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    int m_authenticationAttempts = 0;
};
