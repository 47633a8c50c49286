#pragma once

#include "MailServer.h"
#include "ReplyReader.h"

#include <QObject>
#include <QTimer>

class QSslSocket;

// The POP3 login some providers want before they accept mail over SMTP ("POP before SMTP"): greeting,
// CAPA, STLS when offered, USER, PASS. Whatever goes wrong is only reported through the result, since
// sending goes on regardless. The connection stays open until quit(), as providers expect.
class Pop3Login final : public QObject
{
    Q_OBJECT

public:
    explicit Pop3Login(QObject* parent = nullptr);
    ~Pop3Login() override;

    // Starts the login; finished() follows exactly once.
    void login(const MailServer& server);
    // Sends QUIT on an open connection and closes it.
    void quit();
    // Drops a login still under way at once, without finished(); a finished login stays open.
    void cancel();
    bool isConnected() const;

signals:
    void finished(bool loggedIn);

private:
    enum class Step
    {
        Greeting,
        Capa,
        CapaList,
        Stls,
        User,
        Pass,
        LoggedIn
    };

    void readyRead();
    void handle(const QByteArray& line);
    void command(Step step, const QByteArray& line);
    void user();
    void done(bool loggedIn);

    QSslSocket* m_socket = nullptr;
    QTimer m_timer;
    ReplyReader::LineBuffer m_lines;
    QList<QByteArray> m_capabilities;
    MailServer m_server;
    Step m_step = Step::Greeting;
    bool m_running = false;
};
