/*
 * Checks the two startup steps: preparing the configuration file and making sure a database file
 * exists. Each fixture wires its step to scripted prompts and collects status lines through a
 * callback, so tests compare both the answers given and the status texts. The configuration step
 * takes over a config.ini found in the program folder, creates defaults, or ends the program; the
 * database step copies an older file from the program folder, creates a new empty one, or ends the
 * program.
 */
#include "app/ConfigStartup.h"
#include "app/DatabaseStartup.h"
#include "records/DatabaseStore.h"
#include "support/ScriptedPrompts.h"
#include "support/StorePaths.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

struct StartupFixture : ::testing::Test
{
    TempDataDir root;
    ScriptedPrompts prompts;
    QStringList status;
    AppPaths paths;

    StartupFixture()
    {
        // Only the program folder is made here; the data folder lies two levels below the root, so
        // prepare has to create it.
        paths.programDirectory = root.file("program/");
        paths.dataDirectory = root.file("data/sub/");
        QDir().mkpath(paths.programDirectory);
    }
    ConfigStartup::Result run()
    {
        return ConfigStartup::prepare(paths, prompts, [this](const QString& text) { status.append(text); });
    }
};

} // namespace

TEST_F(StartupFixture, FirstStartCreatesAPrivateFolderAndTheDefaultFile)
{
    const auto result = run();
    ASSERT_EQ(result.outcome, ConfigStartup::Outcome::Ready);
    EXPECT_TRUE(QFileInfo::exists(paths.configPath()));
    // The new folder and config.ini must both be closed to reading by group and others.
    EXPECT_EQ(QFile::permissions(paths.dataDirectory) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(QFile::permissions(paths.configPath()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(status, QStringList({"Konfigurationsdatei config.ini wird erstellt!",
                                   "Konfigurationsdatei config.ini wurde erfolgreich erstellt!"}));
    EXPECT_EQ(result.settings.files.first(), QStringLiteral("daten.kx"));
}

TEST_F(StartupFixture, OffersTheConfigurationOfAnOlderVersion)
{
    root.write("program/config.ini", "[Dateien]\r\nDatei1=alt.kx\r\n");
    // An older config.ini in the program folder raises a question naming its path; yes takes its
    // file list over.
    prompts.expectQuestion("Es wurde eine Konfigurationsdatei des \"Konturas\" gefunden (" +
                               root.file("program/config.ini") +
                               "). Diese stammt evt. von einer früheren Programmversion. Sollen die Einstellungen "
                               "dieser Konfigurationsdatei übernommen werden?",
                           true);
    const auto result = run();
    ASSERT_EQ(result.outcome, ConfigStartup::Outcome::Ready);
    EXPECT_EQ(result.settings.files.first(), QStringLiteral("alt.kx"));
    EXPECT_TRUE(status.isEmpty()); // taken over, not created
}

TEST_F(StartupFixture, DecliningTheOlderFileCreatesTheDefaults)
{
    root.write("program/config.ini", "[Dateien]\r\nDatei1=alt.kx\r\n");
    // Scripted with a part of the question only.
    prompts.expectQuestion("Konfigurationsdatei des \"Konturas\" gefunden", false);
    const auto result = run();
    EXPECT_EQ(result.settings.files.first(), QStringLiteral("daten.kx"));
}

TEST_F(StartupFixture, AFolderThatCannotBeMadeEndsTheProgram)
{
    // A plain file sits where a folder of the data path is needed, so that folder cannot be made.
    root.write("blocker", "a file where the folder should be");
    paths.dataDirectory = root.file("blocker/Kontura/");
    prompts.expectMessage("Fehler beim Anlegen der Konfigurationsdatei config.ini! Das Programm wird beendet!");
    EXPECT_EQ(run().outcome, ConfigStartup::Outcome::EndProgram);
}

namespace {

struct DatabaseStartupFixture : ::testing::Test
{
    TempDataDir dir;
    TempDataDir programDir;
    ScriptedPrompts prompts;
    QStringList status;
    // The store looks for daten.kx in dir, and the daten.kx in programDir is the older file it may
    // offer.
    DatabaseStore store{storePaths(dir, {programDir.file("daten.kx")}), u';'};

    bool run()
    {
        return DatabaseStartup::ensureDatabase(store, prompts, [this](const QString& text) { status.append(text); });
    }
};

} // namespace

TEST_F(DatabaseStartupFixture, DecliningToCreateEndsTheProgram)
{
    prompts.expectQuestion("Es existiert noch keine Datenbank-Datei " + dir.file("daten.kx") +
                               ". Klicken Sie auf Ja um eine neue Datenbank-Datei zu erstellen.",
                           false);
    prompts.expectMessage("Programm wird beendet!");
    EXPECT_FALSE(run());
    EXPECT_FALSE(dir.exists("daten.kx"));
}

TEST_F(DatabaseStartupFixture, CreatesANewFileOnYes)
{
    prompts.expectQuestion("Es existiert noch keine Datenbank-Datei", true);
    EXPECT_TRUE(run());
    // A new file holds one row of 29 | separators and CRLF, every field empty.
    EXPECT_EQ(dir.read("daten.kx"), QByteArray(29, '|') + "\r\n");
    EXPECT_EQ(status, QStringList({"Datenbank-Datei " + dir.file("daten.kx") + "  wird erstellt!",
                                   "Datenbank-Datei " + dir.file("daten.kx") + " wurde erfolgreich erstellt!"}));
}

TEST_F(DatabaseStartupFixture, OffersTheFileOfAnOlderVersion)
{
    // The older file is copied over byte for byte, its cp1252 text included.
    const QByteArray old = cp1252(QStringLiteral("Alt")) + QByteArray(29, '|') + "\r\n";
    programDir.write("daten.kx", old);
    prompts.expectQuestion("Es wurde eine Datenbank-Datei des \"Konturas\" gefunden (" + programDir.file("daten.kx") +
                               "). Diese stammt evt. von einer früheren Programmversion.",
                           true);
    EXPECT_TRUE(run());
    EXPECT_EQ(dir.read("daten.kx"), old);
    EXPECT_TRUE(status.isEmpty()); // taken over, not created
}
