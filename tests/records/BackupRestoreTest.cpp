/*
 * Tests BackupRestore, which copies the data file to a place the user picks, and copies a chosen
 * backup back over the data file after a warning. The fixture writes a data file with known
 * content, answers dialogs through ScriptedPrompts and collects each status text. Each test queues
 * the expected prompts in the order BackupRestore asks them. For a restore that order is the
 * question first, then the file choice, then the closing message.
 */
#include "records/BackupRestore.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

namespace {

// data and home are separate temporary folders, so the backup target and the data file never share
// a path.
struct BackupFixture : ::testing::Test
{
    TempDataDir data;
    TempDataDir home;
    ScriptedPrompts prompts;
    QStringList status;

    // Each call rewrites the data file with "gespeichert\r\n", so the test knows what a copy of it
    // must hold, and every status text is appended to status.
    BackupRestore make()
    {
        data.write("daten.kx", "gespeichert\r\n");
        return BackupRestore(data.file("daten.kx"), home.path(), prompts,
                             [this](const QString& text) { status.append(text); });
    }
};

} // namespace

TEST_F(BackupFixture, BackupCopiesTheFileAsLastSaved)
{
    BackupRestore backup = make();
    prompts.expectFileChoice(home.file("sicher.kx"));
    prompts.expectMessage("Datenbankdatei gesichert.");
    backup.backup();
    EXPECT_EQ(home.read("sicher.kx"), QByteArray("gespeichert\r\n"));
    // The suggested target is the data file's name placed in the home folder.
    EXPECT_EQ(prompts.lastSuggestion, home.file("daten.kx"));
    EXPECT_EQ(prompts.lastFilter.defaultSuffix, QStringLiteral("kx"));
    EXPECT_EQ(prompts.lastFilter.filters, QStringLiteral("Datenbankdateien (*.kx);;Alle Dateien (*)"));
    // One status text is posted before the copy and one after it succeeds.
    EXPECT_EQ(status, QStringList({"Sichere Datenbankdatei.", "Datenbankdatei gesichert."}));
}

TEST_F(BackupFixture, BackupFailuresAndCancelling)
{
    BackupRestore backup = make();
    // An empty choice stands for cancelling, and no message is queued because nothing more is
    // asked.
    prompts.expectFileChoice(QString());
    backup.backup();
    // The parent folders of this target do not exist, so the copy fails and the warning is shown.
    prompts.expectFileChoice(home.file("fehlt/ordner/sicher.kx"));
    prompts.expectMessage("Achtung: Datenbankdatei konnte nicht gesichert werden.");
    backup.backup();
}

TEST_F(BackupFixture, RestoreAsksFirstThenReplacesTheFile)
{
    BackupRestore restore = make();
    home.write("alt.kx", "aus der Sicherung\r\n");
    prompts.expectQuestion("Achtung:\n\rDurch die Datenwiederherstellung über eine zuvor gesicherte Datenbankdatei "
                           "werden alle aktuellen Datensätze gelöscht und nur die Datensätze der Sicherungsdatei "
                           "wiederhergestellt!\n\rAnschließend wird das Programm beendet und muss neu gestartet "
                           "werden.\n\r\n\rWollen Sie trotzdem",
                           true);
    prompts.expectFileChoice(home.file("alt.kx"));
    prompts.expectMessage("Datenbankdatei wurde zurückgesichert. Das Programm wird nun beendet.");
    // Restored tells the caller that the file was replaced, and the message announces that the
    // program now ends.
    EXPECT_EQ(restore.restore(), BackupRestore::RestoreOutcome::Restored);
    EXPECT_EQ(data.read("daten.kx"), QByteArray("aus der Sicherung\r\n"));
    EXPECT_EQ(status.last(), QStringLiteral("Datenbankdatei zurückgesichert."));
}

TEST_F(BackupFixture, RestoreChangesNothingOnNoOrCancelOrFailure)
{
    BackupRestore restore = make();
    // Answering no stops the restore before any file dialog is shown.
    prompts.expectQuestion("Achtung:", false);
    EXPECT_EQ(restore.restore(), BackupRestore::RestoreOutcome::Unchanged);
    prompts.expectQuestion("Achtung:", true);
    prompts.expectFileChoice(QString());
    EXPECT_EQ(restore.restore(), BackupRestore::RestoreOutcome::Unchanged);
    prompts.expectQuestion("Achtung:", true);
    // A missing backup file makes the copy fail: the warning is shown, the outcome is Unchanged
    // and the data file keeps its content.
    prompts.expectFileChoice(home.file("gibt-es-nicht.kx"));
    prompts.expectMessage("Achtung: Datenbankdatei konnte nicht zurückgesichert werden.");
    EXPECT_EQ(restore.restore(), BackupRestore::RestoreOutcome::Unchanged);
    EXPECT_EQ(data.read("daten.kx"), QByteArray("gespeichert\r\n"));
}
