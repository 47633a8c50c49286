/*
 * Drives MainWindow through the MainWindowHarness fixture. Each test prepares the data folder and
 * config.ini, scripts the prompts it expects, and makes or starts the window. It then checks
 * widgets, the status line and the bytes on disk. The tests cover first start, loading and
 * sorting, saving and failed saves, the folder lock, closing, the feature switches, the portable
 * layout, remembered placement, screen fitting, row heights and button pictures. A plain test at
 * the end checks WindowPlacement::fittedInto against a table of worked cases.
 */
#include "app/MainWindow.h"
#include "app/OperationLock.h"
#include "app/WindowPlacement.h"
#include "config/ConfigFile.h"
#include "config/ConfigKeys.h"
#include "config/IniDocument.h"
#include "platform/FolderLock.h"
#include "platform/IconLookup.h"
#include "records/RecordListModel.h"
#include "support/FileSizeLimit.h"
#include "support/IconTheme.h"
#include "support/MainWindowHarness.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Adds shortcuts over the harness that every test below uses; window stays owned by the harness,
// and tests reset it to build a fresh one.
struct MainWindowFixture : MainWindowHarness
{
    // EXPECT rather than ASSERT: a startup that does not reach Running is recorded as a failure,
    // yet the window is still returned so the test's later checks run.
    MainWindow& started()
    {
        EXPECT_EQ(start(), MainWindow::StartupResult::Running);
        return *window;
    }
    // The record counter label reads "Anzahl: N"; findChild returns null if the label is missing,
    // and the call would then fail.
    QString count() const { return window->findChild<QLabel*>("LabelAnzahlDS")->text(); }
    // Looks a button up by object name; null when no such button exists, so callers that click
    // must be sure it is there.
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
};

// One database line in Windows-1252: the name, then 29 '|' separators, which gives 30 fields,
// ending in CRLF. line("") equals what a first start writes for its empty record.
QByteArray line(const QString& name)
{
    return cp1252(name) + QByteArray(29, '|') + "\r\n";
}

} // namespace

TEST_F(MainWindowFixture, FirstStartCreatesEverythingAndShowsOneEmptyRecord)
{
    // The question must name the full path of the database file it offers to create.
    prompts.expectQuestion("Es existiert noch keine Datenbank-Datei " + data.file("daten.kx"), true);
    MainWindow& w = started();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kontura 2.1"));
    EXPECT_TRUE(data.exists("config.ini"));
    EXPECT_EQ(data.read("daten.kx"), QByteArray(29, '|') + "\r\n");
    EXPECT_EQ(count(), QStringLiteral("Anzahl: 1"));
    EXPECT_EQ(w.recordList().rowCount(), 1);
    EXPECT_EQ(w.listView().currentIndex().row(), 0);
    // The new config.ini switches the automatic birthday check on, and it finds nothing.
    EXPECT_EQ(dialogs.shown, QStringList({"TOKBottomDlg1"}));
    EXPECT_EQ(w.statusText(), QStringLiteral("Geburtstags-Check beendet!"));
    EXPECT_TRUE(w.commandsOpen());
    // The freshly created record counts as unchanged, so saving is disabled; compare the zero-byte
    // file case below.
    EXPECT_FALSE(w.listChanged());
    EXPECT_FALSE(button("ButtonDatensatzAendern")->isEnabled());
}

// Only show() is called here: startup must run from showing, and the test waits up to five seconds
// for the commands to open.
TEST_F(MainWindowFixture, ShowingTheWindowStartsIt)
{
    data.write("daten.kx", line("Berg") + line("Adler"));
    MainWindow& w = make();
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.commandsOpen(); }, 5000));
    EXPECT_EQ(count(), QStringLiteral("Anzahl: 2"));
    // Berg is written before Adler, yet Adler is row 0, so the list is sorted on loading and the
    // first row is selected with focus.
    EXPECT_EQ(w.recordList().record(0).field(1), QStringLiteral("Adler"));
    EXPECT_EQ(w.selectedRow(), 0);
    EXPECT_TRUE(w.listView().hasFocus());
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_TRUE(w.close());
}

// The test holds the folder lock itself, so the shown window must report it, close and leave the
// application's event loop by its own exit.
TEST_F(MainWindowFixture, AShownWindowThatMustEndLeavesTheEventLoop)
{
    data.write("daten.kx", line("Berg"));
    FolderLock firstWindow(data.path());
    ASSERT_EQ(firstWindow.tryLock(), FolderLock::Result::Locked);
    prompts.expectMessage("ist bereits geöffnet");
    MainWindow& w = make();
    // The application's own loop, as the program runs it.
    QTimer timeOut;
    timeOut.setSingleShot(true);
    QObject::connect(&timeOut, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    timeOut.start(5000);
    w.show();
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the program's own exit, not the time-out";
    // The closed last window posted the application's quit, which the next test's loop would take.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    // The window must be gone, every scripted prompt used, and the database left exactly as
    // written.
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_EQ(data.read("daten.kx"), line("Berg"));
}

// make() without startUp, so the result of declining can be taken from startUp directly.
TEST_F(MainWindowFixture, DecliningTheDatabaseEndsTheProgram)
{
    prompts.expectQuestion("Es existiert noch keine Datenbank-Datei", false);
    prompts.expectMessage("Programm wird beendet!");
    make();
    EXPECT_EQ(window->startUp(), MainWindow::StartupResult::EndProgram);
    // Declining must create no database file at all.
    EXPECT_FALSE(data.exists("daten.kx"));
}

// A zero-byte file also yields one empty record but, unlike a first start, it counts as a change,
// so saving is enabled.
TEST_F(MainWindowFixture, AnEmptyFileGivesOneNewRecordThatCountsAsAChange)
{
    data.write("daten.kx", "");
    MainWindow& w = started();
    EXPECT_EQ(count(), QStringLiteral("Anzahl: 1"));
    EXPECT_TRUE(w.listChanged());
    EXPECT_TRUE(button("ButtonDatensatzAendern")->isEnabled());
}

// Header captions and column widths come from config.ini; the widths entry holds one number and
// one non-number on purpose.
TEST_F(MainWindowFixture, LoadsSortedWithConfiguredCaptionsAndWidths)
{
    data.write("daten.kx", fixture("mixed.kx"));
    config("Header", "Header1", "Name|Vorname|");
    config("ListView", "Spaltenbreite", "200|x|");
    MainWindow& w = started();
    EXPECT_EQ(count(), QStringLiteral("Anzahl: 5"));
    // The mixed.kx fixture must be recognised as the old format.
    EXPECT_TRUE(w.oldFormatLoaded());
    QStringList names;
    for (int row = 0; row < w.recordList().rowCount(); ++row)
        names.append(w.recordList().record(row).field(1));
    // Quotes and '|' inside names survive loading, and the rows come out in sorted order.
    EXPECT_EQ(names, QStringList({"Adler", "Meier \"Die Biene\"", "Müller", "Schmidt | Partner", "Zander"}));
    EXPECT_EQ(w.listView().currentIndex().row(), 0);
    EXPECT_EQ(w.recordList().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    // Only two captions are configured, so the third column's caption is empty.
    EXPECT_EQ(w.recordList().headerData(2, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(w.listView().header()->sectionSize(0), 200);
    // "x" is not a width, so column 1 gets the default of 120, the same default that appears when
    // widths are written on closing.
    EXPECT_EQ(w.listView().header()->sectionSize(1), 120);
}

// Two empty lines are a read error: no records, only Beenden enabled, and the commands stay
// closed.
TEST_F(MainWindowFixture, AFileOfEmptyLinesLeavesOnlyBeendenUsable)
{
    data.write("daten.kx", "\r\n\r\n");
    prompts.expectMessage("Fehler beim Daten einlesen! Prüfen Sie die Datenbank-Datei!");
    MainWindow& w = started();
    EXPECT_EQ(count(), QStringLiteral("Anzahl: 0"));
    EXPECT_TRUE(button("ButtonBeenden")->isEnabled());
    EXPECT_FALSE(button("ButtonDatensatzAendern")->isEnabled());
    EXPECT_FALSE(w.commandsOpen());
}

// setField writes straight into the model, then the save button writes it; the change flag and the
// button then reset.
TEST_F(MainWindowFixture, SaveWritesTheListAndClearsTheChangeFlag)
{
    data.write("daten.kx", "");
    MainWindow& w = started();
    w.recordList().setField(0, 1, QStringLiteral("Neumann"));
    button("ButtonDatensatzAendern")->click();
    EXPECT_EQ(data.read("daten.kx"), line("Neumann"));
    // The backup holds the previous file, here zero bytes.
    EXPECT_EQ(data.read("daten1.bak"), QByteArray());
    EXPECT_EQ(w.statusText(), QStringLiteral("Datensatz-Liste erfolgreich gespeichert!"));
    EXPECT_FALSE(w.listChanged());
    EXPECT_FALSE(button("ButtonDatensatzAendern")->isEnabled());
}

// 3001 records need more than 8192 bytes, so a save under that file size limit must fail without
// harm.
TEST_F(MainWindowFixture, AFailedSaveKeepsTheRecordsAndTheFile)
{
    data.write("daten.kx", "");
    MainWindow& w = started();
    for (int i = 0; i < 3000; ++i)
        w.recordList().appendRecord(AddressRecord(QStringList{QStringLiteral("Person %1").arg(i)}));
    prompts.expectMessage("Die Datensatz-Liste konnte nicht gespeichert werden");
    {
        // The limit holds only inside these braces; the second save below runs without it.
        FileSizeLimit limit(8192);
        EXPECT_FALSE(w.saveList());
    }
    // The failed save must not truncate or replace the old file, and the records and change flag
    // stay as they were.
    EXPECT_EQ(data.read("daten.kx"), QByteArray());
    EXPECT_EQ(w.statusText(), QStringLiteral("Abbruch beim Speichern der Datensatz-Liste!"));
    EXPECT_TRUE(w.listChanged());
    EXPECT_TRUE(button("ButtonDatensatzAendern")->isEnabled());
    EXPECT_EQ(w.recordList().rowCount(), 3001);

    EXPECT_TRUE(w.saveList()); // room again
    // 3000 appended records plus the initial one give 3001 lines.
    EXPECT_EQ(data.read("daten.kx").count('\n'), 3001);
}

// The test holds the lock, so the message names the test's own process ID and startup ends.
TEST_F(MainWindowFixture, ASecondWindowOnTheSameAddressBookSaysWhoHoldsItAndEnds)
{
    data.write("daten.kx", line("Berg"));
    {
        FolderLock firstWindow(data.path());
        ASSERT_EQ(firstWindow.tryLock(), FolderLock::Result::Locked);
        prompts.expectMessage("ist bereits geöffnet (Prozess " + QString::number(QCoreApplication::applicationPid()));
        EXPECT_EQ(start(), MainWindow::StartupResult::EndProgram);
        // The window is destroyed while the test's lock is still held, before the lock object goes
        // out of scope.
        window.reset();
    }
    EXPECT_EQ(data.read("daten.kx"), line("Berg"));

    // A lock left by a process that died is taken over.
    QProcess gone;
    // "true" exits at once, so its process ID belongs to a process that is no longer running.
    gone.start("true");
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QByteArray leftBehind;
    {
        FolderLock died(data.path());
        ASSERT_EQ(died.tryLock(), FolderLock::Result::Locked);
        leftBehind = data.read("kontura.lock");
    }
    // The first line of the lock file, up to the first newline, is overwritten with the dead
    // process's ID, leaving the rest of the lock file as written.
    leftBehind.replace(0, leftBehind.indexOf('\n'), QByteArray::number(deadPid));
    data.write("kontura.lock", leftBehind);
    // The stale lock is taken over, and the window loads normally.
    MainWindow& w = started();
    EXPECT_EQ(w.recordList().rowCount(), 1);
    // And while this window is open, no other writer gets the folder.
    FolderLock importer(data.path());
    // Once the window holds the folder, another FolderLock is refused.
    EXPECT_EQ(importer.tryLock(), FolderLock::Result::HeldElsewhere);
}

// Another writer changes daten.kx after loading, so the next save must ask before overwriting it.
TEST_F(MainWindowFixture, ASaveAsksBeforeOverwritingWhatAnotherProgramWrote)
{
    data.write("daten.kx", line("Berg"));
    MainWindow& w = started();
    w.recordList().setField(0, 1, QStringLiteral("Neumann"));
    data.write("daten.kx", line("Berg") + line("Importiert"));

    // Declining keeps the other writer's file and the unsaved edit in the list, and the status
    // line reports the cancelled save.
    prompts.expectQuestion("von einem anderen Programm geändert", false);
    EXPECT_FALSE(w.saveList());
    EXPECT_EQ(data.read("daten.kx"), line("Berg") + line("Importiert"));
    EXPECT_EQ(w.recordList().records().value(0).field(1), QStringLiteral("Neumann"));
    EXPECT_TRUE(w.statusText().startsWith("Speichern abgebrochen")) << w.statusText().toStdString();

    // Accepting writes the list and moves the other writer's version into the backup.
    prompts.expectQuestion("von einem anderen Programm geändert", true);
    EXPECT_TRUE(w.saveList());
    EXPECT_EQ(data.read("daten.kx"), line("Neumann"));
    EXPECT_EQ(data.read("daten1.bak"), line("Berg") + line("Importiert"));
    EXPECT_TRUE(w.saveList()) << "no question once the file is ours again";
}

// The zero-byte start counts as a change, so closing asks; answering yes writes the one empty
// record line.
TEST_F(MainWindowFixture, ClosingAsksToSaveChangesAndWritesOnlyChangedWidths)
{
    data.write("daten.kx", "");
    MainWindow& w = started();
    const QByteArray configBefore = data.read("config.ini");
    w.show();
    prompts.expectQuestion("Soll die Datensatz-Liste gespeichert werden?", true);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(data.read("daten.kx"), QByteArray(29, '|') + "\r\n");
    // Only changed column widths are written, so with none changed config.ini keeps its exact
    // bytes.
    EXPECT_EQ(data.read("config.ini"), configBefore); // widths unchanged: file untouched
}

// SpeichernAbfrageBeimBeenden 0 removes the question on closing, and the changed list is then not
// saved.
TEST_F(MainWindowFixture, ClosingStoresChangedWidthsAndHonoursTheSaveSwitch)
{
    data.write("daten.kx", "");
    config("Funktionsaktivierung", "SpeichernAbfrageBeimBeenden", "0");
    MainWindow& w = started();
    w.listView().header()->resizeSection(1, 77);
    EXPECT_TRUE(w.close()); // no question although the list changed
    const auto ini = IniDocument::load(data.file("config.ini"));
    ASSERT_TRUE(ini);
    // 30 widths, each followed by '|': 120, the resized 77, then 28 more defaults of 120.
    EXPECT_EQ(ini->value(u"ListView", u"Spaltenbreite"), "120|77|" + QStringLiteral("120|").repeated(28));
    EXPECT_EQ(data.read("daten.kx"), QByteArray());
}

// Switching saving off hides both the button and its single menu action, but not Beenden.
TEST_F(MainWindowFixture, FeatureSwitchHidesSaving)
{
    data.write("daten.kx", line("Adler"));
    config("Funktionsaktivierung", "DatensatzlisteAbspeichern", "0");
    started();
    EXPECT_TRUE(button("ButtonDatensatzAendern")->isHidden());
    EXPECT_FALSE(button("ButtonBeenden")->isHidden());
    const auto actions = window->findChildren<QAction*>("MenuDatensaetzeSpeichern");
    ASSERT_EQ(actions.size(), 1);
    EXPECT_FALSE(actions.first()->isVisible());
}

// A portable.kx beside the program folder App/Kontura puts the data in the sibling folder Data and
// marks the title as portable.
TEST_F(MainWindowFixture, PortableCopyKeepsItsDataBesideItself)
{
    TempDataDir root;
    QDir().mkpath(root.file("App/Kontura"));
    root.write("App/Kontura/portable.kx", "");
    prompts.expectQuestion("Es existiert noch keine Datenbank-Datei " + root.file("Data/daten.kx"), true);
    EXPECT_EQ(makeWith({root.file("App/Kontura"), {}, {}}).startUp(), MainWindow::StartupResult::Running);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kontura 2.1 - Portable Version"));
    EXPECT_TRUE(root.exists("Data/config.ini"));
    // The harness's usual data folder must get no config.ini in this layout.
    EXPECT_FALSE(data.exists("config.ini"));
}

// Geometry and splitter shares set in one window must come back in a new window built from the
// same config.
TEST_F(MainWindowFixture, RemembersItsPlaceAndHowTheRecordAndTheListShareTheHeight)
{
    data.write("daten.kx", line("Adler"));
    MainWindow& w = started();
    w.show();
    w.setGeometry(40, 60, 700, 500);
    auto* splitter = w.findChild<QSplitter*>("SplitterDatensatzListe");
    ASSERT_TRUE(splitter);
    splitter->setSizes({150, 250});
    const QList<int> shares = splitter->sizes();
    // normalGeometry is taken before closing, since that is the placement the new window must
    // restore.
    const QRect placed = w.normalGeometry();
    EXPECT_TRUE(w.close());

    window.reset();
    MainWindow& again = make();
    // The geometry is restored before show(); the splitter sizes are compared only after show()
    // and an event pass.
    again.restorePlacement();
    EXPECT_EQ(again.geometry(), placed);
    again.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.findChild<QSplitter*>("SplitterDatensatzListe")->sizes(), shares);
}

// The window is placed past the right edge and made larger than the screen; the next window must
// land fully inside the available area.
TEST_F(MainWindowFixture, APlaceRememberedOnABiggerScreenIsFittedIntoThisOne)
{
    data.write("daten.kx", line("Adler"));
    MainWindow& w = started();
    w.show();
    const QRect available = w.screen()->availableGeometry();
    w.setGeometry(available.right() - 100, 200, available.width() + 500, available.height() + 400);
    EXPECT_TRUE(w.close());

    window.reset();
    MainWindow& again = make();
    again.restorePlacement();
    EXPECT_TRUE(available.contains(again.geometry())) << again.geometry().width() << "x" << again.geometry().height();
}

// The first size is the preferred one where it fits, and every command stays on a small screen.
TEST_F(MainWindowFixture, FitsTheScreenWithEveryCommandAndTheStatusLineInSight)
{
    data.write("daten.kx", line("Adler"));
    MainWindow& w = started();
    const QRect available = w.screen()->availableGeometry();
    // The size the window starts with must already fit the available screen area.
    EXPECT_LE(w.width(), available.width());
    EXPECT_LE(w.height(), available.height());
    // A 1024x600 netbook less its panel and title bar.
    w.resize(1024, 600 - 24 - 30);
    w.show();
    QCoreApplication::processEvents();
    // The small height must stick and not be pushed up by the widgets' minimum sizes.
    EXPECT_EQ(w.height(), 600 - 24 - 30);
    const QRect inside = w.rect();
    for (QPushButton* command : w.findChildren<QPushButton*>()) {
        // Only buttons this window shows are checked; buttons that belong to other top-level
        // windows are skipped.
        if (command->isVisibleTo(&w) && command->window() == &w) {
            const QRect placed(command->mapTo(&w, QPoint(0, 0)), command->size());
            EXPECT_TRUE(inside.contains(placed)) << command->text().toStdString();
        }
    }
    QWidget* status = w.findChild<QWidget*>("StatusBar1");
    EXPECT_TRUE(inside.contains(QRect(status->mapTo(&w, QPoint(0, 0)), status->size())));
}

// For every font size, a list row must clear both the line spacing and the bounding box of a
// capital umlaut by two pixels.
TEST_F(MainWindowFixture, ListRowsAreHighEnoughForCapitalUmlautsAtEveryFontSize)
{
    data.write("daten.kx", line("Öztürk"));
    MainWindow& w = started();
    w.show();
    for (const int points : {7, 9, 14, 24}) {
        QFont font = w.listView().font();
        font.setPointSize(points);
        w.listView().setFont(font);
        const QFontMetrics metrics(font);
        const int row = w.listView().visualRect(w.recordList().index(0, 0)).height();
        EXPECT_GE(row, metrics.lineSpacing() + 2) << points << " pt";
        EXPECT_GE(row, metrics.boundingRect(QStringLiteral("Öztürk")).height() + 2) << points << " pt";
    }
}

// The frame is 8 wide and 40 high. In the too-tall case, height 768 - 40 = 728 and the top left
// becomes (4, 36). In the lower-right case, x = 1366 - 4 - 800 = 562 and y = 768 - 4 - 500 = 264.
// The biggest case gets width 1366 - 8 = 1358.
TEST(WindowPlacementTest, APlacementIsMovedAndShrunkIntoTheScreenWithItsFrame)
{
    const QRect screen(0, 0, 1366, 768);
    const QSize frame(8, 40);
    const struct
    {
        QRect placement;
        QRect fitted;
    } cases[] = {
        {{100, 100, 800, 500}, {100, 100, 800, 500}}, // fits: left alone
        {{0, 0, 1180, 858}, {4, 36, 1180, 728}},      // too tall: shrunk, below the title bar
        {{900, 500, 800, 500}, {562, 264, 800, 500}}, // off to the lower right: moved back
        {{-300, -50, 600, 400}, {4, 36, 600, 400}},   // off to the upper left
        {{0, 0, 3000, 2000}, {4, 36, 1358, 728}},     // a bigger screen's window
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacement::fittedInto(c.placement, screen, frame), c.fitted) << c.placement.x();
}

// OperationLock closes the commands while it lives; leaving its scope by an exception must open
// them again.
TEST_F(MainWindowFixture, TheOperationLockReopensTheButtonsOnEveryWayOut)
{
    prompts.expectQuestion("Es existiert noch keine Datenbank-Datei", true);
    MainWindow& w = started();
    QPushButton* newRecord = button("ButtonNeuerDatensatz");
    try {
        const OperationLock lock(w);
        EXPECT_FALSE(newRecord->isEnabled());
        throw std::runtime_error("a fault no command expected");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(newRecord->isEnabled());
    EXPECT_TRUE(w.commandsOpen());
    {
        // A command that reopens the lock itself, before a message, leaves it open at its end.
        const OperationLock lock(w);
        // finishCommand reopens the commands inside the lock's scope; the lock ending afterwards
        // must not close them again.
        w.finishCommand(QStringLiteral("fertig"));
        EXPECT_TRUE(newRecord->isEnabled());
    }
    EXPECT_TRUE(newRecord->isEnabled());
}

// Each switch in turn is set to 0 with all others at 1, and only that switch's commands may then
// be hidden.
TEST_F(MainWindowFixture, EachFeatureSwitchHidesItsOwnCommandsAndNoOthers)
{
    // Every switch of [Funktionsaktivierung] with the menu entries and buttons it hides.
    const std::pair<const char*, QStringList> switches[] = {
        {"Datensicherung", {"MenuDatensicherung"}},
        {"Datenwiederherstellung", {"MenuDatenwiederherstellung"}},
        {"DatensatzExportTXT", {"DatensatzExportTextdatei1"}},
        {"DatensatzDrucken", {"DatensatzDrucken1"}},
        {"DatensatzCache", {"InZwischenablageAlleInfos1", "JvImgBtnCache"}},
        {"DatensatzCacheAdresse", {"InZwischenablageAdressdaten1", "JvImgBtnCacheAdresse"}},
        {"DatensatzEMail", {"eMailverfassen1", "JvImgBtnEMailVerfassen"}},
        {"DatensatzTelefonbuchSuche", {"TelefonbuchSucheInternet1", "JvImgBtnTelefonbuchSuche"}},
        {"DatensatzKarte", {"KarteInternet1", "JvImgBtnKarte"}},
        {"DatensatzWetter", {"WetterInternet1", "JvImgBtnWetter"}},
        {"DateiverknuepfungOeffnen", {"JvImgBtnLinkStarten"}},
        {"DateiverknuepfungAendern", {"JvImgBtnLinkAuswahl"}},
        {"DatensatzlisteAbspeichern", {"MenuDatensaetzeSpeichern", "ButtonDatensatzAendern"}},
        {"DatensatzlisteNeu", {"MenuNeuerDatensatz", "ButtonNeuerDatensatz"}},
        {"DatensatzlisteKopieren", {"MenuDatensatzKopieren", "ButtonDatensatzKopieren"}},
        {"DatensatzlisteLoeschen", {"MenuDatensatzLoeschen", "ButtonDatensatzLoeschen"}},
        {"DatensatzlisteDrucken", {"DatensatzlisteDrucken1"}},
        {"DatensatzlisteExportTXT", {"DatensatzlisteExportTextdatei1", "ButtonListeSpeichern"}},
        {"DatensatzlisteExportXLS", {"ExportierennachExcel1", "ButtonExcelExport"}},
        {"DatensatzlisteExportHTM", {"Webdateierstellen1", "ButtonWebdateiErstellen"}},
        {"DatensatzlisteExportCSV", {"ExportCSVMail1"}},
        {"DatensatzlisteImportCSV", {"ImportCSVMail1"}},
        {"DatensatzlisteSuchen", {"Suche1", "ButtonSuche"}},
        {"GeburtstagsCheck", {"MenuGeburtstagsCheck", "ButtonGeburtstagscheck"}},
        {"GeburtstagsListe", {"Geburtstagslisteerstellen1", "ButtonGeburtstagslisteErstellen"}},
        {"EinstellungenKonfiguration", {"MenuKonfiguration", "ButtonKonfiguration"}},
        {"Info", {"Info1"}},
        {"Anleitung", {"Anleitung1"}},
        {"GeburtstagsEMailSchreiben", {"ButtoneMail"}},
        {"AnzeigeLebtage", {"LabelLebtage", "EditLebtage"}},
    };
    // Hidden as the switch means it: a widget explicitly, an action in every menu.
    const auto hidden = [this](const QString& name) {
        // Several actions may share one name, as menu entries do, so every object with the name is
        // checked.
        const QList<QObject*> found = window->findChildren<QObject*>(name);
        EXPECT_FALSE(found.isEmpty()) << name.toStdString();
        return !found.isEmpty() && std::all_of(found.cbegin(), found.cend(), [](QObject* o) {
            // A widget must be hidden explicitly; isHidden holds even while the window itself is
            // not shown.
            if (auto* widget = qobject_cast<QWidget*>(o))
                return widget->isHidden();
            return !qobject_cast<QAction*>(o)->isVisible();
        });
    };
    data.write("daten.kx", line("Adler"));
    QStringList keys;
    for (const auto& [key, names] : switches)
        keys.append(QString::fromLatin1(key));
    // The table names every switch but the one that hides nothing (it only stops the question on closing).
    QStringList configured = ConfigKeys::featureKeys();
    configured.removeOne(QStringLiteral("SpeichernAbfrageBeimBeenden"));
    EXPECT_EQ(keys, configured);

    for (const auto& [key, names] : switches) {
        SCOPED_TRACE(key);
        for (const QString& other : std::as_const(keys))
            config("Funktionsaktivierung", other, other == QLatin1StringView(key) ? "0" : "1");
        // The old window is dropped first, so the new one reads the changed config.
        window.reset();
        started();
        for (const auto& [otherKey, otherNames] : switches) {
            for (const QString& name : otherNames)
                EXPECT_EQ(hidden(name), otherKey == key) << name.toStdString();
        }
    }
}

// The icon theme is pointed at an empty folder with the theme name "kein-thema", so no theme
// picture is found and each button must use its own file.
TEST_F(MainWindowFixture, WithoutAnIconThemeEveryPictureButtonShowsItsOwnPictureAndNoLetter)
{
    IconThemeGuard theme;
    TempDataDir noThemes;
    theme.use(noThemes.path(), "kein-thema");
    MainWindow& w = make();

    const QString terms = "\n(Nutzungsbedingungen des Online-Anbieters sind zu beachten)";
    const QString copyMail = "E-Mail-Adresse in Zwischenablage kopieren";
    const struct
    {
        const char* name;
        QString hint;
        const char* picture;
    } cases[] = {
        {"JvImgBtnCache", "In Zwischenablage (Alle Infos)", "copy-record"},
        {"JvImgBtnCacheAdresse", "In Zwischenablage (Adressdaten)", "copy-address"},
        {"JvImgBtnEMailVerfassen", "E-Mail schreiben", "compose-mail"},
        {"ButtonCacheEMailPrivat", copyMail, "copy-mail-address"},
        {"ButtonCacheEMailGesch", copyMail, "copy-mail-address"},
        {"JvImgBtnTelefonbuchSuche", "Telefonbuch-Suche (Internet)" + terms, "phone-book-search"},
        {"JvImgBtnKarte", "Karte (Internet)" + terms, "map"},
        {"JvImgBtnWetter", "Wetter (Internet)" + terms, "weather"},
        {"JvImgBtnLinkAuswahl", "Link auswählen", "choose-link"},
        {"JvImgBtnLinkStarten", "Link aufrufen", "open-link"},
        {"ButtonDatumLoeschen14", "Datum löschen", "clear-date"},
        {"ButtonDatumLoeschen18", "Datum löschen", "clear-date"},
        {"ButtonDatumLoeschen20", "Datum löschen", "clear-date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* button = w.findChild<QToolButton*>(c.name);
        ASSERT_NE(button, nullptr);
        // A picture button carries no text; its hint is both its tooltip and its accessible name.
        EXPECT_EQ(button->text(), QString());
        EXPECT_EQ(button->toolTip(), c.hint);
        EXPECT_EQ(button->accessibleName(), c.hint);
        ASSERT_FALSE(button->icon().isNull());
        // The 16-pixel picture must be visibly drawn by the drawnShare measure and match the
        // button's own picture file pixel for pixel.
        EXPECT_GT(drawnShare(button->icon(), 16), 0.15);
        EXPECT_EQ(button->icon().pixmap(16, 16).toImage(),
                  QIcon(IconLookup::ownFile(c.picture)).pixmap(16, 16).toImage());
    }
    // Nor does any other picture button of the window fall back to a letter; the tab bar's arrows are no pictures.
    for (const QToolButton* button : w.findChildren<QToolButton*>()) {
        // Tab bar scroll arrows and the calendar's own navigation buttons, whose parent or
        // grandparent is the calendar, are not picture buttons and are skipped.
        if (qobject_cast<QTabBar*>(button->parentWidget()) || button->parentWidget()->inherits("QCalendarWidget") ||
            button->parentWidget()->parentWidget()->inherits("QCalendarWidget"))
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->text(), QString());
        EXPECT_GT(drawnShare(button->icon(), 16), 0.15);
    }
}
