/*
 * Starts the real main window through MainWindowHarness on hostile data and checks how loading,
 * saving and the start-up messages behave. The hostile data includes random bytes, undefined and
 * NUL bytes, a 100 MiB line, millions of separators and overlong configuration values. It also
 * includes folders placed where files are expected, and a file where the data folder should be.
 * loadAndSave writes a database, starts the window, saves the list straight back and returns the
 * bytes on disk, so a round trip can be compared byte for byte.
 */
#include "config/ConfigFile.h"
#include "records/RecordListModel.h"
#include "support/DatabaseLine.h"
#include "support/MainWindowHarness.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Starts the real main window on a data folder and reports what became of it.
struct HostileFixture : MainWindowHarness
{
    // Loads the database and saves it straight back; returns the bytes written.
    QByteArray loadAndSave(const QByteArray& bytes)
    {
        // The database must exist before start(), which is when the window loads it.
        data.write("daten.kx", bytes);
        EXPECT_EQ(start(), MainWindow::StartupResult::Running);
        EXPECT_TRUE(window->saveList());
        return data.read("daten.kx");
    }
};

} // namespace

TEST_F(HostileFixture, RandomBytesLoadAsWhateverLinesTheyHold)
{
    QByteArray noise(1 << 20, Qt::Uninitialized);
    // The fixed seed gives the same megabyte of noise on every run.
    QRandomGenerator rng(7);
    for (char& c : noise)
        c = char(rng.bounded(256));
    data.write("daten.kx", noise);
    ASSERT_EQ(start(), MainWindow::StartupResult::Running);
    // Noise still holds line breaks, so at least one record is expected.
    EXPECT_GT(window->recordList().rowCount(), 0);
    EXPECT_EQ(data.read("daten.kx"), noise); // loading never writes
}

TEST_F(HostileFixture, UndefinedAndNulBytesSurviveALoadAndASave)
{
    // The first six bytes form field 1. Then "|\0|B\0C" gives field 2 a NUL and field 3 "B\0C".
    // The 27 further separators make 29 in all, which is 30 fields, as databaseLine writes them.
    const QByteArray line =
        QByteArray("A\x81\x8d\x8f\x90\x9d", 6) + QByteArray("|\0|B\0C", 6) + QByteArray(27, '|') + "\r\n";
    EXPECT_EQ(loadAndSave(line), line);
}

TEST_F(HostileFixture, AHundredMegabyteLineIsOneRecord)
{
    // 100 MiB with no separator: all of it lands in field 1 of a single record.
    QByteArray huge(100 * 1024 * 1024, 'a');
    huge += "\r\n";
    data.write("daten.kx", huge);
    ASSERT_EQ(start(), MainWindow::StartupResult::Running);
    ASSERT_EQ(window->recordList().rowCount(), 1);
    EXPECT_EQ(window->recordList().record(0).field(1).size(), 100 * 1024 * 1024);
}

TEST_F(HostileFixture, ALineOfMillionsOfSeparatorsIsOneRecordAndSavesBackAsItWas)
{
    // Five million separators are far more than 30 fields. The line must still load as one record
    // and save back unchanged.
    const QByteArray line = "Adler" + QByteArray(5'000'000, '|') + "\r\n";
    EXPECT_EQ(loadAndSave(line), line);
    ASSERT_EQ(window->recordList().rowCount(), 1);
    EXPECT_EQ(window->recordList().record(0).field(1), QStringLiteral("Adler"));
}

TEST_F(HostileFixture, OverlongValuesAndDuplicateSectionsInTheConfiguration)
{
    ASSERT_TRUE(ConfigFile::createDefault(data.file("config.ini")));
    QByteArray config = data.read("config.ini");
    // Appends a second [Header] section and a [ListView] width of 10000 digits to the default
    // file.
    config +=
        "\r\n[Header]\r\nHeader1=Zweiter|Abschnitt|\r\n[ListView]\r\nSpaltenbreite=" + QByteArray(10000, '9') + "\r\n";
    config.replace("Thema=Happy Birthday", "Thema=" + QByteArray(10000, 'T'));
    config.replace("Trennzeichen1=|", "Trennzeichen1=" + QByteArray(10000, '|'));
    data.write("config.ini", config);
    data.write("daten.kx", databaseLine("Adler"));

    ASSERT_EQ(start(), MainWindow::StartupResult::Running);
    // The 10000-character subject is cut to 2047 characters, and the 10000-separator value still
    // yields '|'. Column 0 keeps its default title, so the second [Header] section has no effect.
    EXPECT_EQ(window->book().settings().mail.subject.size(), 2047);
    EXPECT_EQ(window->book().settings().separator, u'|');
    EXPECT_EQ(window->recordList().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nachname/Firma"));
    EXPECT_EQ(window->recordList().rowCount(), 1);
    // The file is compared with the doctored bytes, so none of the overlong values were trimmed on
    // disk.
    EXPECT_EQ(data.read("config.ini"), config); // nothing was missing, so nothing was written
}

TEST_F(HostileFixture, AMissingDataFolderIsCreated)
{
    // The scripted answer to the question about the missing database is yes.
    prompts.expectQuestion("Es existiert noch keine Datenbank-Datei", true);
    // Three levels of folders are missing, and all of them must be created.
    EXPECT_EQ(start(data.file("neu/tief/Kontura")), MainWindow::StartupResult::Running);
    EXPECT_TRUE(data.exists("neu/tief/Kontura/config.ini"));
    EXPECT_TRUE(data.exists("neu/tief/Kontura/daten.kx"));
}

TEST_F(HostileFixture, ADataFolderThatIsAFileEndsTheProgramWithItsMessage)
{
    data.write("kein-ordner", "x");
    // The data folder path names a regular file, so config.ini cannot be created there. The start
    // ends with that message and leaves the file's byte untouched.
    prompts.expectMessage("Fehler beim Anlegen der Konfigurationsdatei config.ini! Das Programm wird beendet!");
    EXPECT_EQ(start(data.file("kein-ordner")), MainWindow::StartupResult::EndProgram);
    EXPECT_EQ(data.read("kein-ordner"), QByteArray("x"));
}

TEST_F(HostileFixture, AnUnreadableDatabaseLeavesOnlyBeenden)
{
    // A folder in place of daten.kx makes the database unreadable.
    ASSERT_TRUE(QDir().mkpath(data.file("daten.kx"))); // exists, but cannot be read as a file
    prompts.expectMessage("Fehler beim Daten einlesen! Prüfen Sie die Datenbank-Datei!");
    EXPECT_EQ(start(), MainWindow::StartupResult::Running);
    EXPECT_EQ(window->recordList().rowCount(), 0);
    EXPECT_FALSE(window->commandsOpen());
}

TEST_F(HostileFixture, AnUnreadableConfigurationStopsTheStartButKeepsTheWindow)
{
    // A folder in place of config.ini. The database of 29 separators would be one empty record,
    // yet no rows appear, because the start stops before the list is loaded.
    ASSERT_TRUE(QDir().mkpath(data.file("config.ini")));
    data.write("daten.kx", QByteArray(29, '|') + "\r\n");
    prompts.expectMessage("Fehler bei der Programminitialisierung (FormShow)!");
    EXPECT_EQ(start(), MainWindow::StartupResult::Running);
    EXPECT_EQ(window->recordList().rowCount(), 0);
    EXPECT_FALSE(window->saveList()); // nothing loaded, nothing saved over the file
    // The editing buttons stay disabled; only ButtonBeenden remains usable.
    for (const char* name : {"ButtonNeuerDatensatz", "ButtonDatensatzKopieren", "ButtonDatensatzAendern"})
        EXPECT_FALSE(window->findChild<QWidget*>(name)->isEnabled()) << name;
    EXPECT_TRUE(window->findChild<QWidget*>("ButtonBeenden")->isEnabled());
    EXPECT_EQ(data.read("daten.kx"), QByteArray(29, '|') + "\r\n");
}
