#include "app/ConfigStartup.h"
#include "support/ScriptedPrompts.h"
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
    EXPECT_EQ(QFile::permissions(paths.dataDirectory) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(QFile::permissions(paths.configPath()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(status, QStringList({"Konfigurationsdatei config.ini wird erstellt!",
                                   "Konfigurationsdatei config.ini wurde erfolgreich erstellt!"}));
    EXPECT_EQ(result.settings.files.first(), QStringLiteral("daten.kx"));
}

TEST_F(StartupFixture, OffersTheConfigurationOfAnOlderVersion)
{
    root.write("program/config.ini", "[Dateien]\r\nDatei1=alt.kx\r\n");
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
    prompts.expectQuestion("Konfigurationsdatei des \"Konturas\" gefunden", false);
    const auto result = run();
    EXPECT_EQ(result.settings.files.first(), QStringLiteral("daten.kx"));
}

TEST_F(StartupFixture, AFolderThatCannotBeMadeEndsTheProgram)
{
    root.write("blocker", "a file where the folder should be");
    paths.dataDirectory = root.file("blocker/Kontura/");
    prompts.expectMessage("Fehler beim Anlegen der Konfigurationsdatei config.ini! Das Programm wird beendet!");
    EXPECT_EQ(run().outcome, ConfigStartup::Outcome::EndProgram);
}
