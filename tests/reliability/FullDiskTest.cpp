/*
 * Runs the program's writers and its database store against a 256 KiB tmpfs filled to the last
 * block. It checks that each failed write reports the full disk, keeps the target's old bytes and
 * leaves no temporary file. SmallFileSystem mounts the tmpfs over a TempDataDir in SetUp and
 * detaches it in TearDown. fill() claims the free space through a file named "filler"; each test
 * removes it again to show that the same write then succeeds.
 */
#include "config/IniDocument.h"
#include "platform/TextFile.h"
#include "records/DatabaseStore.h"
#include "support/DatabaseLine.h"
#include "support/RecordBuilder.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <functional>

// A real, small file system that runs full, as a USB stick or a home partition does. Mounting needs
// root; elsewhere these tests are skipped.
class SmallFileSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a small file system needs root";
        // The tmpfs is mounted over the temporary folder, and the small size keeps fill() quick.
        // If the mount fails, for example where tmpfs is not allowed, the test is skipped with the
        // errno text.
        if (::mount("tmpfs", QFile::encodeName(m_mountPoint.path()).constData(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
        // This is set only after a successful mount, so TearDown never unmounts a folder that was
        // not mounted.
        m_mounted = true;
    }
    void TearDown() override
    {
        // MNT_DETACH unmounts lazily, so files still open on the mount do not make the teardown
        // fail.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
    }

    QString folder() const { return m_mountPoint.path(); }
    QString file(const QString& name) const { return m_mountPoint.file(name); }
    void put(const QString& name, const QByteArray& bytes) const { m_mountPoint.write(name, bytes); }
    QByteArray read(const QString& name) const { return m_mountPoint.read(name); }
    // Hidden files are listed too, so dot-named temporary files would be counted. Sorting by name
    // lets the result be compared with a fixed list.
    QStringList files() const { return QDir(m_mountPoint.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Takes every free block, then gives back spareBytes of them.
    void fill(qint64 spareBytes = 0) const
    {
        const QByteArray filler = QFile::encodeName(file("filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'x');
        off_t size = 0;
        // Writes whole 4096-byte blocks until one write comes up short or fails; size counts only
        // the blocks written in full.
        while (::write(fd, block.constData(), block.size()) == block.size())
            size += block.size();
        // Makes sure the loop ended because the file system was full and not because of some other
        // error.
        ASSERT_EQ(errno, ENOSPC);
        // Shrinking the filler hands back spareBytes. For example, 60 blocks written with a spare
        // of 4096 leave 59 blocks, which frees one page. The max() keeps the length from going
        // below zero.
        ASSERT_EQ(::ftruncate(fd, std::max<off_t>(0, size - spareBytes)), 0);
        ::close(fd);
    }

private:
    TempDataDir m_mountPoint;
    bool m_mounted = false;
};

namespace {

QList<AddressRecord> people(int count)
{
    QList<AddressRecord> records;
    for (int i = 0; i < count; ++i)
        records.append(person(QStringLiteral("Person %1").arg(i)));
    return records;
}

} // namespace

TEST_F(SmallFileSystem, EveryFileTheProgramWritesKeepsItsOldContentAndSaysWhy)
{
    // Small files: smaller than any write buffer, so only a checked final write notices the full disk.
    const QByteArray small = "Berg|Anna|\r\n";
    // Each entry pairs a label for failure messages with a writer. A writer returns false and
    // fills *error when it cannot write.
    const struct
    {
        const char* what;
        std::function<bool(const QString&, QString*)> write;
    } writers[] = {
        {"export", [&](const QString& path, QString* error) { return TextFile::writeAtomically(path, small, error); }},
        {"streamed export",
         [&](const QString& path, QString* error) {
             return TextFile::writeAtomically(
                 path, [&](QIODevice& out, QString*) { return out.write(small) == small.size(); }, error);
         }},
        {"list",
         [](const QString& path, QString* error) {
             return TextFile::writeLines(path, {"a", "b"}, error);
         }},
        {"config.ini",
         [](const QString& path, QString* error) {
             return IniDocument({"[Sonstiges]", "Passwort=geheim"}).save(path, error);
         }},
        {"copy",
         [this](const QString& path, QString* error) { return TextFile::copyAtomically(file("quelle"), path, error); }},
    };
    // The copy writer's source is written while there is still room.
    put("quelle", small);
    for (const auto& writer : writers) {
        put("ziel", "alt\r\n");
        // The disk is filled after ziel is reset, so ziel's old content already owns its blocks.
        fill();
        QString error;
        EXPECT_FALSE(writer.write(file("ziel"), &error)) << writer.what;
        EXPECT_TRUE(error.contains("Kein Speicherplatz")) << writer.what << ": " << error.toStdString();
        EXPECT_EQ(read("ziel"), "alt\r\n") << writer.what;
        // The list is in name order, matching files(); any leftover temporary file would show up
        // here.
        EXPECT_EQ(files(), QStringList({"filler", "quelle", "ziel"})) << writer.what << ": no temporary file is left";
        // Freeing the filler makes room, so the next write must succeed. That write also
        // overwrites ziel before the next round resets it.
        QFile::remove(file("filler"));
        ASSERT_TRUE(writer.write(file("ziel"), &error)) << writer.what << ": " << error.toStdString();
    }
}

TEST_F(SmallFileSystem, SavesThatFailLeaveTheDatabaseAndItsBackupsByteForByte)
{
    // Four generations: the database and three backups, each one line. QMap iterates them in key
    // order.
    const QMap<QString, QByteArray> before{{"daten.kx", databaseLine("v3")},
                                           {"daten1.bak", databaseLine("v2")},
                                           {"daten2.bak", databaseLine("v1")},
                                           {"daten3.bak", databaseLine("v0")}};
    for (auto it = before.begin(); it != before.end(); ++it)
        put(it.key(), it.value());
    // The store gets the database, the three backups, config.ini, the folder and an empty last
    // entry, with '|' as the separator.
    DatabaseStore store({file("daten.kx"),
                         file("daten1.bak"),
                         file("daten2.bak"),
                         file("daten3.bak"),
                         file("config.ini"),
                         folder(),
                         {}},
                        u'|');
    // The store reads the current database while the disk still has room.
    ASSERT_TRUE(store.read());

    // Full to the last block; then room for the new list (20 records) but not for a copy of the
    // database, which the user gave a second name, so that its backup cannot just be another name.
    for (const qint64 spare : {qint64(0), qint64(4096)}) {
        if (spare > 0) {
            // A hard link is a second name for the same file. It is made before fill(), so it
            // takes a directory entry but no data blocks.
            ASSERT_EQ(::link(QFile::encodeName(file("daten.kx")).constData(),
                             QFile::encodeName(file("verweis.kx")).constData()),
                      0);
        }
        fill(spare);
        // Three attempts in a row show that repeated failures neither pile up files nor shift the
        // backups.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            QString error;
            EXPECT_FALSE(store.save(people(20), &error)) << "spare " << spare << ", attempt " << attempt;
            EXPECT_TRUE(error.contains("Kein Speicherplatz")) << error.toStdString();
            for (auto it = before.begin(); it != before.end(); ++it)
                EXPECT_EQ(read(it.key()), it.value()) << it.key().toStdString() << " after attempt " << attempt;
            // Five files are the four database files plus the filler; verweis.kx makes six.
            EXPECT_EQ(files().size(), spare > 0 ? 6 : 5) << files().join(' ').toStdString();
        }
        QFile::remove(file("filler"));
    }
    // With the filler gone, the save succeeds and the backups rotate: v3 moves to daten1.bak, v1
    // to daten3.bak, and v0 is dropped.
    ASSERT_TRUE(store.save(people(20)));
    EXPECT_EQ(read("daten1.bak"), databaseLine("v3"));
    EXPECT_EQ(read("daten3.bak"), databaseLine("v1"));
    // The linked name still holds v3, so the save did not write into the file that both names
    // share.
    EXPECT_EQ(read("verweis.kx"), databaseLine("v3")) << "the user's other name keeps what it named";
}
