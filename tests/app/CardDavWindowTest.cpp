#include "carddav/CardIdentity.h"
#include "config/ConfigKeys.h"
#include "config/PasswordScrambler.h"
#include "records/FieldCatalog.h"
#include "support/DatabaseLine.h"
#include "support/MainWindowHarness.h"
#include "support/RadicaleServer.h"

#include <QAction>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

struct CardDavWindowTest : MainWindowHarness
{
    // A book on server holding Anna Berg's card.
    static QUrl bookWithAnna(RadicaleServer& server, const QString& name)
    {
        const QUrl book = server.createAddressBook(name);
        server.request("PUT", book.resolved(QUrl("berg.vcf")),
                       "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:berg-1\r\nN:Berg;Anna;;;\r\nFN:Anna Berg\r\nEND:VCARD\r\n");
        return book;
    }
    // The CardDAV section of config.ini for the server's account at url.
    void account(const QUrl& url)
    {
        config("CardDAV", "Server-URL", url.toString());
        config("CardDAV", "Benutzer", RadicaleServer::kUser);
        config("CardDAV", "Kennwort", PasswordScrambler::scrambleText(RadicaleServer::kPassword));
    }
};

// The menu entry against a real server: the list takes the server's card, the server the list's record,
// the file is saved with its backups, and the window answered its events all the while.
TEST_F(CardDavWindowTest, TheMenuEntrySyncsTheListAndSavesIt)
{
    RadicaleServer server;
    ASSERT_TRUE(server.running()) << server.why().toStdString();
    const QUrl book = bookWithAnna(server, "kontakte");
    account(server.root());
    MainWindow& window = shownWith(databaseLine("Zander", "Zoe", {{Field::Wohnort, "Ulm"}}));

    prompts.expectMessage("1 hochgeladen, 1 übernommen");
    QAction* entry = window.findChild<QAction*>("MenuCardDAVAbgleich");
    ASSERT_NE(entry, nullptr);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    entry->trigger();
    ticker.stop();
    EXPECT_GT(ticks, 0); // the event loop ran during the sync
    EXPECT_TRUE(prompts.allConsumed());

    const RecordListModel& list = window.recordList();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.record(0).field(Field::NachnameFirma), "Berg");
    EXPECT_EQ(CardIdentity::uid(list.record(0)), "berg-1");
    const QString zoe = CardIdentity::uid(list.record(1));
    EXPECT_FALSE(zoe.isEmpty());
    EXPECT_TRUE(data.read("daten.kx").contains("berg-1"));
    EXPECT_TRUE(data.read("daten.kx").contains(zoe.toLatin1()));
    EXPECT_TRUE(data.exists("carddav-abgleich.json"));
    EXPECT_TRUE(server.request("GET", book.resolved(QUrl(zoe + ".vcf"))).body.contains("Zander"));
    EXPECT_FALSE(window.book().isModified());

    // A copy is another contact: it has no UID and goes up as a card of its own.
    window.selectRow(0);
    window.findChild<QAction*>("MenuDatensatzKopieren")->trigger();
    for (int row = 0; row < list.rowCount(); ++row) {
        if (row != window.selectedRow())
            continue;
        EXPECT_TRUE(CardIdentity::uid(list.record(row)).isEmpty());
    }
}

// "Automatisch": the list is synced at start and before closing, without a word when all goes well.
TEST_F(CardDavWindowTest, TheAutomaticSyncRunsAtStartAndBeforeClosing)
{
    RadicaleServer server;
    ASSERT_TRUE(server.running()) << server.why().toStdString();
    const QUrl book = bookWithAnna(server, "auto");
    account(book);
    config("CardDAV", "Automatisch", "1");
    MainWindow& window = shownWith(databaseLine("Zander", "Zoe"));
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.shown().join('\n').toStdString();
    ASSERT_EQ(window.recordList().rowCount(), 2);
    EXPECT_EQ(window.recordList().record(0).field(Field::NachnameFirma), "Berg");

    window.recordList().setField(0, Field::Wohnort, "Bonn");
    window.book().setModified(true);
    window.close();
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.shown().join('\n').toStdString();
    EXPECT_TRUE(server.request("GET", book.resolved(QUrl("berg.vcf"))).body.contains("Bonn"));
    EXPECT_TRUE(data.read("daten.kx").contains("Bonn"));
}

// A server that takes the request and never answers: the progress box shows, the window keeps answering,
// and "Abbrechen" ends the sync at once with nothing changed.
TEST_F(CardDavWindowTest, AHangingServerIsLeftByCancellingTheProgressBox)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held << silent.nextPendingConnection(); });
    config("CardDAV", "Server-URL", QStringLiteral("http://127.0.0.1:%1/buch/").arg(silent.serverPort()));
    MainWindow& window = shownWith(databaseLine("Zander", "Zoe"));
    const QByteArray before = data.read("daten.kx");

    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "Abbrechen");
        bool shown = false;
        QTimer::singleShot(300, [&] {
            auto* progress = window.findChild<QProgressDialog*>("FormCardDAVAbgleich");
            shown = progress && progress->isVisible();
            if (!progress)
                return;
            if (byKey)
                QTest::keyClick(progress, Qt::Key_Escape);
            else
                progress->findChild<QPushButton*>()->click();
        });
        window.findChild<QAction*>("MenuCardDAVAbgleich")->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(window.statusText(), "Abgleich mit dem CardDAV-Server abgebrochen!");
        EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.shown().join('\n').toStdString();
        EXPECT_EQ(data.read("daten.kx"), before);
        EXPECT_EQ(window.recordList().rowCount(), 1);
    }
}

} // namespace
