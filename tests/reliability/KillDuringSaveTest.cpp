#include "records/DatabaseFile.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr int kRecords = 20000;

struct Generation
{
    qsizetype records = 0;
    QSet<QString> generations;
};

Generation inspect(const QByteArray& bytes)
{
    Generation g;
    const auto content = DatabaseFile::parse(bytes, u'|');
    g.records = content.records.size();
    for (const AddressRecord& r : content.records)
        g.generations.insert(r.field(2));
    return g;
}

// Saves once in a child process; returns its exit code.
int saveOnce(const TempDataDir& dir, const QStringList& extra = {})
{
    QProcess child;
    child.start(QStringLiteral(KONTURA_SAVE_CHILD),
                QStringList{dir.path(), QString::number(kRecords), QStringLiteral("once")} + extra);
    EXPECT_TRUE(child.waitForFinished(60000));
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

void expectWholeFile(const TempDataDir& dir, const QString& name, int round)
{
    ASSERT_TRUE(dir.exists(name)) << name.toStdString();
    const Generation g = inspect(dir.read(name));
    EXPECT_EQ(g.records, kRecords) << name.toStdString() << " after round " << round;
    EXPECT_EQ(g.generations.size(), 1) << name.toStdString() << " after round " << round;
}

int rounds()
{
    const int wanted = qEnvironmentVariableIntValue("KONTURA_SAVE_ROUNDS");
    return wanted > 0 ? wanted : 20;
}

} // namespace

TEST(KillDuringSave, TheDatabaseIsAlwaysTheOldOrTheNewList)
{
    TempDataDir dir;
    dir.write("daten.kx", "");
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(saveOnce(dir), 0); // from here on the database and all three backups hold whole lists

    QRandomGenerator rng(quint32(QDateTime::currentMSecsSinceEpoch()));
    int killedMidway = 0;
    const int total = rounds();
    for (int round = 1; round <= total; ++round) {
        QProcess child;
        child.start(QStringLiteral(KONTURA_SAVE_CHILD),
                    {dir.path(), QString::number(kRecords), QStringLiteral("loop")});
        ASSERT_TRUE(child.waitForStarted());
        QThread::msleep(20 + rng.bounded(400));
        child.kill(); // SIGKILL: no handler, no clean-up, as in a crash or a power cut of the process
        child.waitForFinished();
        killedMidway += child.exitStatus() == QProcess::CrashExit;

        for (const char* name : {"daten.kx", "daten1.bak", "daten2.bak", "daten3.bak"})
            expectWholeFile(dir, name, round);
        if (HasFailure())
            break;
    }
    EXPECT_EQ(killedMidway, total);
    std::printf("%d rounds, each killed while saving; no broken file\n", total);
}

TEST(FullDisk, ASaveThatHitsTheLimitKeepsTheFileAndEveryBackup)
{
    TempDataDir dir;
    dir.write("daten.kx", "");
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(saveOnce(dir), 0); // generations 1..4: database and three backups exist
    QByteArray before[4];
    const char* names[] = {"daten.kx", "daten1.bak", "daten2.bak", "daten3.bak"};
    for (int i = 0; i < 4; ++i)
        before[i] = dir.read(names[i]);

    // No file of this size fits any more: the new list cannot be written, and nothing moves.
    EXPECT_EQ(saveOnce(dir, {"--fsize", QString::number(before[0].size() / 2)}), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dir.read(names[i]), before[i]) << names[i];
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4); // no temporary file is left
}

TEST(ReadOnlyFolder, ASaveIntoAReadOnlyFolderIsRefusedAndChangesNothing)
{
    TempDataDir dir;
    dir.write("daten.kx", "");
    ASSERT_EQ(saveOnce(dir), 0);
    ASSERT_EQ(saveOnce(dir), 0);
    const QByteArray database = dir.read("daten.kx");
    const QByteArray backup = dir.read("daten1.bak");

    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnly));
    // root may write anywhere; the child gives that up so the folder's permissions count.
    const QStringList extra = getuid() == 0 ? QStringList{"--as-nobody"} : QStringList{};
    EXPECT_EQ(saveOnce(dir, extra), 3);
    QFile::setPermissions(dir.path(), readOnly | QFileDevice::WriteOwner);

    EXPECT_EQ(dir.read("daten.kx"), database);
    EXPECT_EQ(dir.read("daten1.bak"), backup);
}
