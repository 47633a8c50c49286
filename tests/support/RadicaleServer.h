#pragma once

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// Debian's Radicale on 127.0.0.1, with storage and accounts of its own, for as long as the object lives.
// Account "anna" with password "geheim"; other accounts are refused.
class RadicaleServer
{
public:
    enum class Transport
    {
        Http,
        Https // with the test certificate under tests/data/tls, signed by testCa()
    };
    explicit RadicaleServer(Transport transport = Transport::Http);
    ~RadicaleServer();

    // False (with the server's log in why()) when it did not start.
    bool running() const { return m_running; }
    QString why() const { return m_why; }

    QUrl root() const;
    // Makes an address book collection of anna's and returns its URL.
    QUrl createAddressBook(const QString& name);

    struct Reply
    {
        int status = 0;
        QByteArray body;
        QByteArray etag;
    };
    // A plain request as anna, the way another device would edit the book.
    Reply request(const QByteArray& verb, const QUrl& url, const QByteArray& body = {},
                  const QByteArray& contentType = "text/vcard; charset=utf-8");

    static const QString kUser;
    static const QString kPassword;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    Transport m_transport;
    bool m_running = false;
    QString m_why;
};
