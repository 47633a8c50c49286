/*
 * Tests the main window's birthday commands: the check and its result dialog, the reminder start
 * mode, the feature switches, the birthday list file, the debug dump, the login autostart entry
 * and the calendar export. Each test writes a data file, sets configuration keys, queues handlers
 * for dialogs by object name and then triggers a command. The handlers run while their dialog is
 * open, so they can also read the window's state in the middle of a command. The clock is fixed in
 * the fixture, so every day count and age expected here follows from that one today.
 */
#include "app/AddressBook.h"
#include "app/BirthdayCommands.h"
#include "birthdays/CheckResultDialog.h"
#include "birthdays/NothingDueNotice.h"
#include "config/ConfigFile.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"
#include "support/DatabaseLine.h"
#include "support/MainWindowHarness.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

struct BirthdayWindowFixture : MainWindowHarness
{
    BirthdayWindowFixture()
    {
        dialogs.tolerate({});
        // All day offsets and ages in the expected texts are measured from this fixed today.
        clock.setToday(QDate(2024, 3, 10));
    }
    // A list of three persons; Berg is due in two days.
    void threePersons()
    {
        // Three records around today: one birthday two days ahead, one two days past, and an
        // anniversary falling on today itself.
        data.write("daten.kx", databaseLine("Berg", "Anna", {{Field::Geburtstag, "1971-03-12"}}) +
                                   databaseLine("Dorn", "Carl", {{Field::Geburtstag, "1950-03-08"}}) +
                                   databaseLine("Frei", "Eva", {{Field::Jahrestag, "2000-03-10"}}));
    }
    MainWindow& startedWithoutCheck()
    {
        // The automatic check is switched off before starting, so each test decides when a check
        // runs.
        config("Geburtstags-Check", "AutostartCheck", "0");
        EXPECT_EQ(start(), MainWindow::StartupResult::Running);
        return *window;
    }
    QStringList listTexts(QDialog& dialog)
    {
        QStringList texts;
        auto* list = dialog.findChild<QListWidget*>("CheckListBox1");
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    QString selectedName() const
    {
        const int row = window->selectedRow();
        // A negative row means nothing is selected, which gives an empty name.
        return row < 0 ? QString() : window->recordList().record(row).field(Field::Vorname);
    }
};

// Selects one row of the result list and presses the button that returns to the main window with
// that record selected.
void selectAndGo(QDialog& dialog, int row)
{
    dialog.findChild<QListWidget*>("CheckListBox1")->setCurrentRow(row);
    dialog.findChild<QPushButton*>("BitBtnZumProgramm")->click();
}

} // namespace

TEST_F(BirthdayWindowFixture, TheCheckShowsItsResultWhileTheButtonsAreLocked)
{
    threePersons();
    MainWindow& w = startedWithoutCheck();
    QStringList texts;
    // Status text and locked commands are read inside the handler, because they only hold while
    // the dialog is open.
    dialogs.expect("TOKBottomDlg", [&](QDialog& dialog) {
        texts = listTexts(dialog);
        EXPECT_EQ(w.statusText(), QStringLiteral("Geburtstags-Check gestartet!"));
        EXPECT_FALSE(w.commandsOpen());
        EXPECT_FALSE(dialog.findChild<QPushButton*>("OKBtn")->isVisible()); // "Beenden" only for the reminder
        dialog.close();
    });
    w.findChild<QPushButton*>("ButtonGeburtstagscheck")->click();
    // Sorted by day offset: -2, 0, +2. Past dates read "wurde vor", future ones "wird in", and the
    // one today "heute". Each age is counted for the birthday in the current year; for example, a
    // birth year of 1971 gives 53.
    EXPECT_EQ(texts, QStringList({"Geburtstag: Carl Dorn wurde vor 2 Tagen 74 Jahre alt (08.03)",
                                  "Jahrestag: Eva Frei - heute (10.03)",
                                  "Geburtstag: Anna Berg wird in 2 Tagen 53 Jahre alt (12.03)"}));
    // Once the dialog is closed, the status changes to finished and the commands are unlocked
    // again.
    EXPECT_EQ(w.statusText(), QStringLiteral("Geburtstags-Check beendet!"));
    EXPECT_TRUE(w.commandsOpen());
}

TEST_F(BirthdayWindowFixture, ZumProgrammSelectsTheLastMatchingRecord)
{
    data.write("daten.kx",
               databaseLine("Berg", "Anna", {{Field::Geburtstag, "1971-03-12"}, {Field::PeMail, "a@x.de"}}) +
                   databaseLine("Adler", "Ada") +
                   databaseLine("Berg", "Anna", {{Field::Geburtstag, "1980-01-01"}, {Field::PeMail, "a@x.de"}}) +
                   databaseLine("Berg", "Anna", {{Field::PeMail, "other@x.de"}}));
    MainWindow& w = startedWithoutCheck();
    // Row 0 is the only entry, since only one record's birthday lies within the limits.
    dialogs.expect("TOKBottomDlg", [](QDialog& dialog) { selectAndGo(dialog, 0); });
    w.runBirthdayCheck();
    // Both records named Anna Berg with the same address match; the later one in the list stays selected.
    const int row = w.selectedRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(w.recordList().record(row).field(Field::Geburtstag), QStringLiteral("1980-01-01"));
    EXPECT_EQ(row, 2);
}

TEST_F(BirthdayWindowFixture, NothingDueShowsTheLimitsAndChangedLimitsCountAtOnce)
{
    data.write("daten.kx", databaseLine("Berg", "Anna", {{Field::Geburtstag, "1971-03-16"}}));
    // The birthday lies six days ahead, beyond the limit of 5, so nothing is due. The days-back
    // limit of 4 shown in the text is not set here.
    config("Geburtstags-Check", "GrenzeTageDavor", "5");
    MainWindow& w = startedWithoutCheck();
    QString text;
    dialogs.expect("TOKBottomDlg1", [&](QDialog& dialog) {
        text = static_cast<NothingDueNotice&>(dialog).text();
        dialog.findChild<QPushButton*>("OKBtn")->click();
    });
    w.runBirthdayCheck();
    EXPECT_EQ(text, QStringLiteral("Keine Geburtstage in den letzten 4 und den nächsten 5 Tagen vorhanden!"));

    // The configuration dialog moves the limit; the next check uses it without a restart.
    dialogs.expect("TOKBottomDlg3", [](QDialog& dialog) {
        dialog.findChild<QComboBox*>("ComboBoxTageDavor")->setCurrentText("10");
        dialog.findChild<QPushButton*>("OKBtn")->click();
    });
    // The configuration dialog raises the limit to 10. The next check uses it without a restart
    // and now lists the birthday six days ahead.
    w.openConfiguration();
    QStringList texts;
    dialogs.expect("TOKBottomDlg", [&](QDialog& dialog) {
        texts = listTexts(dialog);
        dialog.close();
    });
    w.runBirthdayCheck();
    EXPECT_EQ(texts, QStringList({"Geburtstag: Anna Berg wird in 6 Tagen 53 Jahre alt (16.03)"}));
}

TEST_F(BirthdayWindowFixture, ReminderWithNothingDueEndsTheProgram)
{
    data.write("daten.kx", databaseLine("Berg", "Anna", {{Field::Geburtstag, "1971-08-01"}}));
    // The lower-case and the upper-case argument both start the reminder mode.
    for (const QString argument : {"g", "G"}) {
        // The timer of the dialog closes it; a shortened interval keeps the test quick.
        dialogs.expect("TOKBottomDlg1", [](QDialog& dialog) {
            // Restarting the timer with 10 ms shortens the dialog's own closing delay. The wait
            // gives up after 3 seconds.
            dialog.findChild<QTimer*>("Timer1")->start(10);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 3000));
        });
        EXPECT_EQ(makeWith({program.path(), data.path(), argument}).startUp(), MainWindow::StartupResult::Running);
        // With nothing due, the reminder ends the program without ever showing the main window.
        EXPECT_FALSE(window->isVisible()) << argument.toStdString();
        window.reset();
    }
}

TEST_F(BirthdayWindowFixture, ReminderEndsWithBeendenOrTheCloseBoxAndStaysForZumProgramm)
{
    threePersons();
    // The launch options hold the program folder, the data folder and the reminder argument.
    const MainWindow::LaunchOptions reminder{program.path(), data.path(), "g"};

    // The Beenden button, the close box and Escape all end the reminder without showing the
    // window. Each run needs a fresh window.
    dialogs.expectClick("TOKBottomDlg", "OKBtn");
    makeWith(reminder).startUp();
    EXPECT_FALSE(window->isVisible());
    window.reset();

    dialogs.expect("TOKBottomDlg", [](QDialog& dialog) { dialog.close(); });
    makeWith(reminder).startUp();
    EXPECT_FALSE(window->isVisible());
    window.reset();

    // Escape is the close box.
    dialogs.expect("TOKBottomDlg", [](QDialog& dialog) {
        QTest::keyClick(dialog.findChild<QListWidget*>("CheckListBox1"), Qt::Key_Escape);
    });
    makeWith(reminder).startUp();
    EXPECT_FALSE(window->isVisible());
    window.reset();

    // Row 1 is the anniversary due today. Going to it shows the window, not minimized, with that
    // record selected.
    dialogs.expect("TOKBottomDlg", [](QDialog& dialog) { selectAndGo(dialog, 1); });
    makeWith(reminder).startUp();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(selectedName(), QStringLiteral("Eva"));
    // Afterwards the check is an ordinary one again: no "Beenden".
    dialogs.expect("TOKBottomDlg", [](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QPushButton*>("OKBtn")->isVisible());
        dialog.close();
    });
    window->runBirthdayCheck();
}

TEST_F(BirthdayWindowFixture, StartUpRunsTheCheckOnceAsConfigured)
{
    threePersons();
    config("Geburtstags-Check", "AutostartCheck", "1");
    // With the switch on and the argument "g" the check runs once, as the reminder.
    dialogs.expectClick("TOKBottomDlg", "OKBtn");
    makeWith({program.path(), data.path(), "g"}).startUp();
    // With the switch on, the reminder argument still yields only a single result dialog, so the
    // check does not run twice.
    EXPECT_EQ(dialogs.shown, QStringList({"TOKBottomDlg"}));
    window.reset();

    // Any other argument is no reminder: the automatic check, without "Beenden".
    dialogs.expect("TOKBottomDlg", [](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QPushButton*>("OKBtn")->isVisible());
        dialog.close();
    });
    // Any other argument starts normally. The automatic check then runs as an ordinary one, and
    // the window is not minimized.
    makeWith({program.path(), data.path(), "x"}).startUp();
    EXPECT_FALSE(window->isMinimized());
    window.reset();

    config("Geburtstags-Check", "AutostartCheck", "0");
    dialogs.shown.clear();
    // With the switch off, starting shows no dialog at all.
    start();
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(BirthdayWindowFixture, FeatureSwitchesHideTheCommands)
{
    data.write("daten.kx", databaseLine("Adler", "Ada"));
    // Switching off the check hides only its button and menu entry; the list command stays
    // available.
    config("Funktionsaktivierung", "GeburtstagsCheck", "0");
    MainWindow& w = startedWithoutCheck();
    EXPECT_TRUE(w.findChild<QPushButton*>("ButtonGeburtstagscheck")->isHidden());
    EXPECT_FALSE(w.findChild<QAction*>("MenuGeburtstagsCheck")->isVisible());
    EXPECT_FALSE(w.findChild<QPushButton*>("ButtonGeburtstagslisteErstellen")->isHidden());
    EXPECT_TRUE(w.findChild<QAction*>("Geburtstagslisteerstellen1")->isVisible());
}

TEST_F(BirthdayWindowFixture, TheBirthdayListIsWrittenWithTheTickedOptionsAndOpened)
{
    // A birthday one day before today, with a phone number.
    data.write("daten.kx",
               databaseLine("Berg", "Anna", {{Field::Geburtstag, "1971-03-09"}, {Field::PTelefon, "0711 1"}}));
    MainWindow& w = startedWithoutCheck();
    const QString path = data.file("geburtstagsliste.txt");
    dialogs.expect("TOKBottomDlg5", [&](QDialog& dialog) {
        // During the options dialog, the status line already names the target file.
        EXPECT_EQ(w.statusText(), "Geburtstagsliste wird erstellt und nach " + path + " gespeichert!");
        dialog.findChild<QCheckBox*>("CheckBoxAusgabeGebListe1")->setChecked(true);
        dialog.findChild<QCheckBox*>("CheckBoxAusgabeGebListe2")->setChecked(true);
        // Escape, like the close box, uses the options as ticked, too.
        QTest::keyClick(dialog.findChild<QCheckBox*>("CheckBoxAusgabeGebListe2"), Qt::Key_Escape);
    });
    w.findChild<QPushButton*>("ButtonGeburtstagslisteErstellen")->click();
    // The list is written as cp1252 with CRLF line ends, under month headings.
    EXPECT_EQ(data.read("geburtstagsliste.txt"),
              cp1252("Geburtstagsliste\r\n\r\nMärz\r\n\r\n09.03. Anna Berg (1971) (53. in 2024) (Tel. 0711 1)\r\n"));
    EXPECT_EQ(w.statusText(), "Geburtstagsliste wurde erfolgreich erstellt und nach " + path + " gespeichert!");
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first().toLocalFile(), path);
    EXPECT_TRUE(w.commandsOpen());

    // The options stay ticked for the next run of this session.
    dialogs.expect("TOKBottomDlg5", [](QDialog& dialog) {
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("CheckBoxAusgabeGebListe1")->isChecked());
        // Unticking the first option removes the age part, "(53. in 2024)", from the next list.
        dialog.findChild<QCheckBox*>("CheckBoxAusgabeGebListe1")->setChecked(false);
        dialog.findChild<QPushButton*>("OKBtn")->click();
    });
    // When opening fails, the list is still written and a message is shown.
    opener.succeed = false;
    prompts.expectMessage("Fehler beim Anzeigen der Geburtstagsliste!");
    w.makeBirthdayList();
    EXPECT_EQ(data.read("geburtstagsliste.txt"),
              cp1252("Geburtstagsliste\r\n\r\nMärz\r\n\r\n09.03. Anna Berg (1971) (Tel. 0711 1)\r\n"));
}

TEST_F(BirthdayWindowFixture, AFailedListIsReportedAndNotOpened)
{
    // The birthday is written in a form the list cannot use, so the run aborts.
    data.write("daten.kx", databaseLine("Kurz", "Kai", {{Field::Geburtstag, "1.5.1990"}}));
    MainWindow& w = startedWithoutCheck();
    data.write("geburtstagsliste.txt", "alt");
    dialogs.expect("TOKBottomDlg5", [](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("CheckBoxAusgabeGebListe1")->setChecked(true);
        dialog.findChild<QPushButton*>("OKBtn")->click();
    });
    w.makeBirthdayList();
    EXPECT_EQ(w.statusText(), QStringLiteral("Abbruch beim Erzeugen der Geburtsatgsliste!"));
    // The existing file keeps its old content after the aborted run.
    EXPECT_EQ(data.read("geburtstagsliste.txt"), QByteArray("alt")); // never a half-written list
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(w.commandsOpen());

    // An unwritable place fails the same way.
    ASSERT_TRUE(QDir().mkpath(data.file("ordner.txt")));
    config("Dateien", "Datei8", "ordner.txt");
    window.reset();
    MainWindow& again = startedWithoutCheck();
    dialogs.expectClick("TOKBottomDlg5", "OKBtn");
    again.makeBirthdayList();
    EXPECT_EQ(again.statusText(), QStringLiteral("Abbruch beim Erzeugen der Geburtsatgsliste!"));
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(BirthdayWindowFixture, TheDebugDumpWritesTheLastTables)
{
    threePersons();
    // The debug switch makes the debug button available.
    config("Sonstiges", "Debug", "1");
    MainWindow& w = startedWithoutCheck();
    dialogs.expect("TOKBottomDlg", [](QDialog& dialog) { dialog.close(); });
    w.runBirthdayCheck();
    w.findChild<QPushButton*>("ButtonDebug")->click();
    // The dump holds the check's table as cp1252 text with semicolons, in the same order as the
    // result list.
    EXPECT_EQ(data.read("debug-sortgrid-gebtag-check.txt"),
              cp1252("Anzeige;Vorname;Tage;Alter;E-Mail;Geburtstag;Nachname\r\n"
                     "Geburtstag: Carl Dorn wurde vor 2 Tagen 74 Jahre alt (08.03);Carl;-2;74;;08.03;Dorn\r\n"
                     "Jahrestag: Eva Frei - heute (10.03);Eva;0;24;;10.03;Frei\r\n"
                     "Geburtstag: Anna Berg wird in 2 Tagen 53 Jahre alt (12.03);Anna;2;53;;12.03;Berg\r\n"));
    // No birthday list has been made in this session, so its table has only the header.
    EXPECT_EQ(data.read("debug-sortgrid-gebtagliste.txt"),
              QByteArray("Nachname;Vorname;Jahr;Monat;Tag;Telefon;Mobil\r\n"));
}

// The menu entry puts the reminder into the desktop's autostart folder and takes it out again; the
// folder lives under a scratch home here.
TEST_F(BirthdayWindowFixture, LoginReminderWritesAndRemovesTheAutostartEntry)
{
    TempDataDir home;
    // HOME is redirected to a scratch folder. The scope guard puts the old value back on every
    // exit, including a failed ASSERT.
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });

    threePersons();
    startedWithoutCheck();
    auto* action = window->findChild<QAction*>("ErinnerungBeiAnmeldung1");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().remove(u'&'), "Geburtstags-Erinnerung bei der Anmeldung"); // without its access key
    // The assertion below keeps the test from touching any autostart folder outside the scratch
    // home.
    const QString entryPath = window->book().paths().autostartDirectory + "kontura-erinnerung.desktop";
    ASSERT_TRUE(entryPath.startsWith(home.path()));

    auto* menu = window->findChild<QMenu*>("MenuEinstellungen");
    // Emitting aboutToShow makes the menu re-read the tick from whether the entry file exists.
    emit menu->aboutToShow();
    EXPECT_FALSE(action->isChecked());
    action->trigger();
    EXPECT_TRUE(action->isChecked());
    QFile file(entryPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    // Started with --data-dir, so the reminder looks into the same folder.
    const QString program = this->program.path() + QCoreApplication::applicationFilePath().section(u'/', -1);
    // The entry starts the reminder with the same data folder, passed via --data-dir.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=%1 g --data-dir %2\n").arg(program, data.path())))
        << text.toStdString();

    action->trigger();
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(QFile::exists(entryPath));

    // Removed elsewhere while the program runs: the menu shows it as it is now.
    action->trigger();
    // The file is deleted outside the program; the next menu showing must reflect that.
    ASSERT_TRUE(QFile::remove(entryPath));
    emit menu->aboutToShow();
    EXPECT_FALSE(action->isChecked());

    // A folder that cannot be made (a file is in its place) is reported; the entry stays unticked.
    ASSERT_TRUE(QDir(window->book().paths().autostartDirectory).removeRecursively());
    // A file is placed where the autostart folder should be. remove strips the home prefix and
    // chopped drops the trailing slash, giving the relative name.
    home.write(QString(window->book().paths().autostartDirectory).remove(home.path()).chopped(1), "kein Ordner");
    prompts.expectMessage("Die Erinnerung bei der Anmeldung kann nicht eingerichtet werden!");
    action->trigger();
    EXPECT_FALSE(action->isChecked());
}

TEST_F(BirthdayWindowFixture, TheCalendarExportGoesToTheChosenFileAndReportsInTheStatusLine)
{
    // The record with field 16 filled is left out of the export. A birthday with the year 1604 is
    // exported without a year.
    data.write("daten.kx", databaseLine("Berg", "Anna", {{Field::Geburtstag, "1971-03-12"}}) +
                               databaseLine("Aus", "Ina", {{Field::Geburtstag, "1980-01-02"}, {16, "x"}}) +
                               databaseLine("Ohnejahr", "Olaf", {{Field::Geburtstag, "1604-02-29"}}));
    MainWindow& w = startedWithoutCheck();
    QAction* entry = w.findChild<QAction*>("ExportKalenderiCal1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text().remove(u'&'), QStringLiteral("Export --> Kalender (iCal)"));
    EXPECT_TRUE(w.findChild<QMenu*>("MenuGeburtstage")->actions().contains(entry));

    // Cancelled: nothing written, nothing said.
    prompts.expectFileChoice(QString());
    entry->trigger();
    // The suggested file sits in the data folder, and the dialog appends the ics suffix.
    EXPECT_EQ(prompts.lastSuggestion, data.file("Geburtstage.ics"));
    EXPECT_EQ(prompts.lastFilter.defaultSuffix, QStringLiteral("ics"));
    EXPECT_FALSE(data.exists("Geburtstage.ics"));
    EXPECT_TRUE(w.commandsOpen());

    const QString path = data.file("kalender.ics");
    prompts.expectFileChoice(path);
    entry->trigger();
    EXPECT_EQ(w.statusText(),
              QStringLiteral("Geburtstage erfolgreich als Kalender nach ") + path + QStringLiteral(" exportiert!"));
    EXPECT_TRUE(w.commandsOpen());
    const QString ics = QString::fromUtf8(data.read("kalender.ics"));
    EXPECT_TRUE(ics.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\n")));
    EXPECT_TRUE(ics.contains(QStringLiteral("SUMMARY:Geburtstag: Anna Berg (1971)\r\n")));
    EXPECT_TRUE(ics.contains(QStringLiteral("SUMMARY:Geburtstag: Olaf Ohnejahr\r\n")));
    EXPECT_FALSE(ics.contains(QStringLiteral("Ina")));
    // The stamp is the clock's (noon, local time), in UTC.
    EXPECT_TRUE(ics.contains(QStringLiteral("DTSTAMP:") +
                             QDateTime(QDate(2024, 3, 10), QTime(12, 0)).toUTC().toString("yyyyMMdd'T'HHmmss'Z'")));
    EXPECT_TRUE(opener.opened.isEmpty()); // not handed to the calendar program

    // A path in a folder that does not exist makes the export abort, and the commands are unlocked
    // again.
    prompts.expectFileChoice(data.file("fehlt/kalender.ics"));
    entry->trigger();
    EXPECT_EQ(w.statusText(), QStringLiteral("Abbruch beim Export des Kalenders!"));
    EXPECT_TRUE(w.commandsOpen());
}
