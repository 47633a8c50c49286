/*
 * Exercises DatabaseStore against a temporary data directory. Each test writes starting files with
 * dir.write, builds a store on storePaths(dir), reads or saves lists of AddressRecord, and then
 * checks the bytes of daten.kx and its backups daten1.bak to daten3.bak. A successful save shifts
 * each backup one place down. Every refused save must leave all files byte for byte as they were,
 * whatever refused it: unwritable text, a file size limit, a blocked backup path or a file changed
 * by another program. The helpers named and line build a record and the exact line the store is
 * expected to write for it.
 */
#include "records/DatabaseStore.h"
#include "support/FileSizeLimit.h"
#include "support/StorePaths.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Only field 1 is set; every other field stays empty, which is what line() assumes.
AddressRecord named(const QString& name)
{
    AddressRecord r;
    r.setField(1, name);
    return r;
}

// The expected file line for a record from named() is the name through cp1252, then 29 separators,
// one before each of the 29 empty fields after it, then CRLF. For "v0" that is 2 + 29 + 2 = 33
// bytes.
QByteArray line(const QString& name)
{
    return cp1252(name) + QByteArray(29, '|') + "\r\n";
}

struct StoreFixture : ::testing::Test
{
    TempDataDir dir;

    // The store is built fresh on each call, so a test can also use one that has read nothing, as
    // the temporaries test does.
    DatabaseStore makeStore(QChar separator = u'|') { return DatabaseStore(storePaths(dir), separator); }
};

} // namespace

TEST_F(StoreFixture, ThreeSavesRotateTheBackups)
{
    dir.write("daten.kx", line("v0"));
    auto store = makeStore();
    ASSERT_TRUE(store.read());
    // After v1, daten1.bak holds v0; after v2 it holds v1 and daten2.bak holds v0; after v3 all
    // three backups are filled.
    for (const char* version : {"v1", "v2", "v3"})
        ASSERT_TRUE(store.save({named(version)}));
    EXPECT_EQ(dir.read("daten.kx"), line("v3"));
    EXPECT_EQ(dir.read("daten1.bak"), line("v2"));
    EXPECT_EQ(dir.read("daten2.bak"), line("v1"));
    EXPECT_EQ(dir.read("daten3.bak"), line("v0"));
    // No two of them share their bytes: changing one in place could not change another.
    for (const char* file : {"daten.kx", "daten1.bak", "daten2.bak", "daten3.bak"}) {
        struct stat info
        {
        };
        // A link count of 1 means each name is a separate file rather than a hard link to another
        // of the four.
        ASSERT_EQ(::stat(QFile::encodeName(dir.file(file)).constData(), &info), 0);
        EXPECT_EQ(info.st_nlink, 1u) << file;
    }
}

TEST_F(StoreFixture, KeepsTheOlderVersionsFilesOnceAfterRemovingAHeaderLine)
{
    // The first line of column titles makes read() report the older format; its 4 bars plus 25
    // more give the same 29 separators as a record line.
    const QByteArray old = "Nachname/Firma|Vorname|Strasse|PLZ|Wohnort" + QByteArray(25, '|') + "\r\n" + line("Alt");
    dir.write("daten.kx", old);
    dir.write("config.ini", "[Dateien]\r\n");
    auto store = makeStore();
    ASSERT_TRUE(store.read());
    ASSERT_TRUE(store.oldFormatLoaded());
    ASSERT_TRUE(store.save({named("Alt")}));
    // Saving clears the flag and keeps unchanged copies of the original database and config.ini
    // under the alt-1-3- prefix.
    EXPECT_FALSE(store.oldFormatLoaded());
    EXPECT_EQ(dir.read("alt-1-3-daten.kx"), old);
    EXPECT_EQ(dir.read("alt-1-3-config.ini"), QByteArray("[Dateien]\r\n"));

    // With the flag cleared, a later save does not make the copies again, even when one has been
    // deleted.
    QFile::remove(dir.file("alt-1-3-daten.kx"));
    ASSERT_TRUE(store.save({named("Neu")}));
    EXPECT_FALSE(dir.exists("alt-1-3-daten.kx"));
}

TEST_F(StoreFixture, UnwritableCharactersStopTheSaveBeforeAnyBackupMoves)
{
    dir.write("daten.kx", line("v0"));
    dir.write("daten1.bak", line("b1"));
    auto store = makeStore();
    QString error;
    // The name cannot be written, so save returns false with the character named in the error,
    // before any backup moves: daten1.bak is not shifted to daten2.bak.
    EXPECT_FALSE(store.save({named(QStringLiteral("Dvořák"))}, &error));
    EXPECT_TRUE(error.contains(u'ř'));
    EXPECT_EQ(dir.read("daten.kx"), line("v0"));
    EXPECT_EQ(dir.read("daten1.bak"), line("b1"));
    EXPECT_FALSE(dir.exists("daten2.bak"));

    // The same for a text the line format cannot give back, however it got into the record.
    EXPECT_FALSE(store.save({named("Adler"), named(QStringLiteral("\"Zur Post\" Gasthof"))}, &error));
    // A field opening with a quote would read back shortened, so the whole field text is named in
    // the error and again nothing moves.
    EXPECT_TRUE(error.contains(QStringLiteral("\"Zur Post\" Gasthof"))) << error.toStdString();
    EXPECT_EQ(dir.read("daten.kx"), line("v0"));
    EXPECT_EQ(dir.read("daten1.bak"), line("b1"));
    EXPECT_FALSE(dir.exists("daten2.bak"));
}

TEST_F(StoreFixture, FailedSavesLeaveTheFileAndEveryBackupAsTheyWereHoweverOftenTried)
{
    dir.write("daten.kx", line("v0"));
    dir.write("daten1.bak", line("b1"));
    dir.write("daten2.bak", line("b2"));
    dir.write("daten3.bak", line("b3"));
    // 2000 lines of at least 31 bytes each come to over 62000 bytes, far beyond the 4096-byte
    // limit below.
    QList<AddressRecord> many;
    for (int i = 0; i < 2000; ++i)
        many.append(named(QStringLiteral("Person %1").arg(i)));
    auto store = makeStore();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QString error;
        {
            // The limit lasts only for this block, so the checks after it and the final save run
            // without it.
            FileSizeLimit limit(4096);
            EXPECT_FALSE(store.save(many, &error));
        }
        EXPECT_TRUE(error.contains("Dateigröße")) << error.toStdString();
        EXPECT_EQ(dir.read("daten.kx"), line("v0")) << attempt;
        EXPECT_EQ(dir.read("daten1.bak"), line("b1")) << attempt;
        EXPECT_EQ(dir.read("daten2.bak"), line("b2")) << attempt;
        EXPECT_EQ(dir.read("daten3.bak"), line("b3")) << attempt;
        // Exactly the four starting files remain: no attempt leaves a temporary behind, even after
        // three tries.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) << "no temporary file is left";
    }
    ASSERT_TRUE(store.save(many)); // room again: the same list saves, and only now the backups move
    EXPECT_EQ(DatabaseFile::parse(dir.read("daten.kx"), u'|').records.size(), 2000);
    // Only the successful save rotates: v0 becomes the first backup and b3, the oldest, is no
    // longer in any of the four files.
    EXPECT_EQ(dir.read("daten1.bak"), line("v0"));
    EXPECT_EQ(dir.read("daten2.bak"), line("b1"));
    EXPECT_EQ(dir.read("daten3.bak"), line("b2"));
}

TEST_F(StoreFixture, TemporariesOfAKilledSaveAreRemovedByTheNextWriter)
{
    dir.write("daten.kx", line("v0"));
    dir.write(".daten.kx.k3x9q.tmp", "halb");
    dir.write(".daten2.bak.0a1b.tmp", "halb");
    dir.write(".export-datensaetze.txt.zz.tmp", "eines anderen");
    dir.write("daten.kx.tmp", "des Benutzers");
    // Only the hidden temporaries named after the database or a backup are removed; the export's
    // temporary and the plain daten.kx.tmp stay.
    makeStore().removeLeftoverTemporaries();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".export-datensaetze.txt.zz.tmp", "daten.kx", "daten.kx.tmp"}));
}

TEST_F(StoreFixture, ABackupCopyThatCannotBeMadeStopsTheSave)
{
    dir.write("daten.kx", line("v0"));
    dir.write("daten1.bak", line("b1"));
    // Where the next copy of backup 1 belongs, a folder stands in the way.
    ASSERT_TRUE(QDir(dir.path()).mkdir("daten2.bak"));
    auto store = makeStore();
    QString error;
    EXPECT_FALSE(store.save({named("Neu")}, &error));
    // The error names the blocked path, and the database and first backup keep their contents.
    EXPECT_TRUE(error.contains("daten2.bak")) << error.toStdString();
    EXPECT_EQ(dir.read("daten.kx"), line("v0"));
    EXPECT_EQ(dir.read("daten1.bak"), line("b1"));
}

TEST_F(StoreFixture, LinksAreFollowedForTheDatabaseAndReplacedForBackups)
{
    TempDataDir elsewhere;
    elsewhere.write("adressen.kx", line("v0"));
    elsewhere.write("geheim.txt", "nicht anfassen");
    // daten.kx is a link to a file in another directory, and daten1.bak a link to an unrelated
    // file there.
    ASSERT_TRUE(QFile::link(elsewhere.file("adressen.kx"), dir.file("daten.kx")));
    ASSERT_TRUE(QFile::link(elsewhere.file("geheim.txt"), dir.file("daten1.bak")));
    auto store = makeStore();
    ASSERT_TRUE(store.read());
    ASSERT_TRUE(store.save({named("Neu")}));

    // The user's link stays a link, and its target holds the new list.
    EXPECT_TRUE(QFileInfo(dir.file("daten.kx")).isSymLink());
    EXPECT_EQ(elsewhere.read("adressen.kx"), line("Neu"));
    // The planted link was replaced by a real copy; what it pointed at is untouched.
    EXPECT_FALSE(QFileInfo(dir.file("daten1.bak")).isSymLink());
    EXPECT_EQ(dir.read("daten1.bak"), line("v0"));
    EXPECT_EQ(elsewhere.read("geheim.txt"), "nicht anfassen");
    // daten2.bak, written by the same rotation, is likewise no link.
    EXPECT_FALSE(QFileInfo(dir.file("daten2.bak")).isSymLink());
}

TEST_F(StoreFixture, AFileChangedByAnotherProgramIsNotOverwrittenUnasked)
{
    dir.write("daten.kx", line("v0"));
    auto store = makeStore();
    ASSERT_TRUE(store.read());
    // Right after read() nothing counts as changed, and a save of our own does not count either.
    EXPECT_FALSE(store.changedSinceRead());
    ASSERT_TRUE(store.save({named("eigene")}));
    EXPECT_FALSE(store.changedSinceRead()) << "our own save is no change by another";

    // Another writer adds a record; the same size would not hide it either.
    dir.write("daten.kx", line("fremd1") + line("fremd2"));
    EXPECT_TRUE(store.changedSinceRead());
    QString error;
    // Without an explicit overwrite the save is refused with a message about another program, and
    // the foreign contents remain.
    EXPECT_FALSE(store.save({named("eigene2")}, &error));
    EXPECT_TRUE(error.contains("anderen Programm")) << error.toStdString();
    EXPECT_EQ(dir.read("daten.kx"), line("fremd1") + line("fremd2"));

    // Overwrite::Always writes anyway, and the foreign version is kept: it becomes daten1.bak.
    ASSERT_TRUE(store.save({named("eigene2")}, &error, DatabaseStore::Overwrite::Always));
    EXPECT_EQ(dir.read("daten.kx"), line("eigene2"));
    EXPECT_EQ(dir.read("daten1.bak"), line("fremd1") + line("fremd2"));

    // A missing database also counts as changed since the last read.
    QFile::remove(dir.file("daten.kx"));
    EXPECT_TRUE(store.changedSinceRead());
}
