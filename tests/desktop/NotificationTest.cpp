/*
 * Runs the program's "check --notify" command against a fake desktop notification service on a
 * private dbus-daemon and checks what it posts. SetUp starts the daemon and reads its address.
 * offerService registers FakeNotificationService on a named connection to that daemon. runCheck
 * starts the program with DBUS_SESSION_BUS_ADDRESS pointing there and returns its exit code,
 * keeping its error output. The service records every Notify call, and its capabilities decide
 * whether the body must be escaped as markup. A test that wants a service must call offerService
 * before runCheck.
 */
#include "support/DatabaseLine.h"
#include "support/TempDataDir.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QProcess>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A notification service as a desktop offers it, on a private session bus of the test's own.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The answer to GetCapabilities. Adding "body-markup" makes the program escape the body.
    QStringList capabilities{"body"};
    struct Call
    {
        QString appName, icon, summary, body;
        QVariantMap hints;
        int timeout;
    };
    QList<Call> calls;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    // The unnamed arguments are accepted to match the interface's signature but are not recorded.
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int timeout)
    {
        calls.append({appName, icon, summary, body, hints, timeout});
        // The id is the call count, so the ids start at 1.
        return uint(calls.size());
    }
};

class NotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // --nofork keeps the daemon a child that kill can stop, and --print-address=1 writes its
        // address to standard output.
        bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(bus.waitForStarted(10000)) << "dbus-daemon (package dbus) is needed";
        ASSERT_TRUE(bus.waitForReadyRead(10000));
        // The first line of output is the bus address.
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }

    void TearDown() override
    {
        // Qt hands back an existing connection of the same name, so dropping it here keeps the
        // next test from reusing a connection to a dead daemon.
        QDBusConnection::disconnectFromBus("fake-desktop");
        bus.kill();
        bus.waitForFinished(5000);
    }

    void offerService()
    {
        QDBusConnection connection = QDBusConnection::connectToBus(address, "fake-desktop");
        ASSERT_TRUE(connection.isConnected()) << connection.lastError().message().toStdString();
        ASSERT_TRUE(
            connection.registerObject("/org/freedesktop/Notifications", &service, QDBusConnection::ExportAllSlots));
        // The program looks the service up by this well-known name, so without it nothing answers.
        ASSERT_TRUE(connection.registerService("org.freedesktop.Notifications"));
    }

    // The real program, as a login script starts it; the test's event loop keeps serving the bus
    // meanwhile.
    int runCheck(const QString& date)
    {
        QProcess kontura;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);
        kontura.setProcessEnvironment(env);
        kontura.start(KONTURA_EXE, {"check", "--notify", "--date", date, "--data-dir", data.path()});
        EXPECT_TRUE(kontura.waitForStarted(10000));
        // qWaitFor keeps this process's event loop running, so the service answers the program's
        // calls. A blocking waitForFinished would stall those calls.
        const bool ended = QTest::qWaitFor([&] { return kontura.state() == QProcess::NotRunning; }, 30000);
        EXPECT_TRUE(ended) << "kontura check --notify must end by itself";
        // On a timeout the program is killed and -1 is returned, which fails any expected exit
        // code.
        if (!ended) {
            kontura.kill();
            kontura.waitForFinished();
            return -1;
        }
        errors = QString::fromUtf8(kontura.readAllStandardError());
        return kontura.exitCode();
    }

    QProcess bus;
    QString address;
    FakeNotificationService service;
    TempDataDir data;
    QString errors;
};

} // namespace

TEST_F(NotificationTest, PostsWhatIsDueOnceAndNothingWhenNothingIs)
{
    offerService();
    data.write("daten.kx", databaseLine("Berg & Söhne", "<Anna>", {{14, "1971-03-12"}}) +
                               databaseLine("Dorn", "Carl", {{14, "1950-09-01"}}));

    // Anna, born on 12 March 1971, is due on 10 March 2024: in 2 days she turns 2024 - 1971 = 53.
    // Carl's birthday on 1 September is not due.
    EXPECT_EQ(runCheck("2024-03-10"), 0) << errors.toStdString();
    ASSERT_EQ(service.calls.size(), 1);
    const auto& call = service.calls[0];
    EXPECT_EQ(call.appName, "Kontura");
    EXPECT_EQ(call.icon, "kontura");
    EXPECT_EQ(call.summary, "Geburtstags-Check: 1 Eintrag");
    // The '<', '>' and '&' come through unchanged because the service offers no "body-markup".
    EXPECT_EQ(call.body, "Geburtstag: <Anna> Berg & Söhne wird in 2 Tagen 53 Jahre alt (12.03)")
        << "a service without markup shows the text as it is";
    EXPECT_EQ(call.hints.value("desktop-entry").toString(), "kontura");

    // Nothing is due on 10 June, so the exit code is 1 and no call is made.
    EXPECT_EQ(runCheck("2024-06-10"), 1);
    EXPECT_EQ(service.calls.size(), 1) << "nothing due: no notification";
}

TEST_F(NotificationTest, EscapesTheBodyForAServiceThatReadsMarkup)
{
    service.capabilities = {"body", "body-markup"};
    offerService();
    data.write("daten.kx", databaseLine("Berg & Söhne", "<b>Anna</b>", {{14, "1971-03-10"}}));

    EXPECT_EQ(runCheck("2024-03-10"), 0) << errors.toStdString();
    ASSERT_EQ(service.calls.size(), 1);
    // With "body-markup", the characters '<', '>' and '&' are escaped as entities.
    EXPECT_EQ(service.calls[0].body,
              "Geburtstag: &lt;b&gt;Anna&lt;/b&gt; Berg &amp; Söhne wird heute 53 Jahre alt (10.03)");
}

TEST_F(NotificationTest, NoServiceIsAnErrorThatEndsTheCommand)
{
    data.write("daten.kx", databaseLine("Berg", "Anna", {{14, "1971-03-10"}}));
    // No service is registered on the bus, so the command fails with exit code 2 and a message.
    EXPECT_EQ(runCheck("2024-03-10"), 2);
    EXPECT_TRUE(errors.contains("Benachrichtigung")) << errors.toStdString();
}

#include "NotificationTest.moc"
