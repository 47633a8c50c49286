/*
 * Tests AddressBook loading and saving against files in a temporary directory: what load reports
 * for different file contents, that an unreadable file is never written over or backed up, that
 * save writes the current records and puts the previous file in the first backup while clearing
 * the modified flag, and that save refuses when the file changed on disk after loading.
 */
#include "app/AddressBook.h"
#include "support/DatabaseLine.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct AddressBookFixture : ::testing::Test
{
    TempDataDir dir;
    AddressBook book;

    AddressBookFixture()
    {
        AppPaths paths;
        paths.dataDirectory = dir.path() + u'/';
        book.setLocation(paths);
        Settings settings;
        // The data file first, then the backups; the save test expects daten1.bak to receive the
        // file as it was before saving.
        settings.files = {"daten.kx", "daten1.bak", "daten2.bak", "daten3.bak"};
        settings.separator = u'|';
        book.setSettings(settings);
    }
};

} // namespace

TEST_F(AddressBookFixture, TellsWhatTheFileHeld)
{
    // Each case rewrites daten.kx and loads the same book again, so rows and the first name show
    // what that load alone produced.
    const struct
    {
        const char* name;
        QByteArray file;
        AddressBook::LoadResult result;
        int rows;
        QString first;
    } cases[] = {
        {"records, sorted by name", databaseLine("Zander", "") + databaseLine("Adam", ""),
         AddressBook::LoadResult::Loaded, 2, "Adam"},
        {"a new file: one empty record", QByteArray(29, '|') + "\r\n", AddressBook::LoadResult::Loaded, 1, ""},
        {"an older version's header alone", "Nachname/Firma|Vorname|Strasse|PLZ|Wohnort" + QByteArray(25, '|') + "\r\n",
         AddressBook::LoadResult::NoRecordYet, 0},
        {"empty lines alone", "\r\n\r\n", AddressBook::LoadResult::OnlyEmptyLines, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("daten.kx", c.file);
        EXPECT_EQ(book.load(), c.result);
        EXPECT_TRUE(book.isLoaded());
        EXPECT_EQ(book.records().rowCount(), c.rows);
        // record(0) reads with at(), so it is only called when a row exists.
        if (c.rows > 0) {
            EXPECT_EQ(book.records().record(0).field(1), c.first);
        }
    }
}

TEST_F(AddressBookFixture, AFileThatCannotBeReadIsNeverSavedOver)
{
    QDir(dir.path()).mkdir(QStringLiteral("daten.kx")); // a folder where the file should be
    QString error;
    EXPECT_EQ(book.load(&error), AddressBook::LoadResult::Unreadable);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(book.isLoaded());
    // Even with a record to write, the save must fail.
    book.records().appendRecord(AddressRecord());
    EXPECT_FALSE(book.save(&error));
    EXPECT_TRUE(QFileInfo(dir.file("daten.kx")).isDir());
    EXPECT_FALSE(dir.exists("daten1.bak"));
}

TEST_F(AddressBookFixture, ASaveClearsTheChangeAndSaysSo)
{
    dir.write("daten.kx", databaseLine("Adam", ""));
    ASSERT_EQ(book.load(), AddressBook::LoadResult::Loaded);
    QSignalSpy changes(&book, &AddressBook::modifiedChanged);
    book.records().setField(0, 1, QStringLiteral("Berta"));
    book.setModified(true);
    // The repeated call must not signal again: the spy expects exactly two signals, true and then
    // false.
    book.setModified(true);
    ASSERT_TRUE(book.save());
    EXPECT_FALSE(book.isModified());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0][0].toBool(), true);
    EXPECT_EQ(changes[1][0].toBool(), false);
    EXPECT_EQ(dir.read("daten.kx"), databaseLine("Berta", ""));
    EXPECT_EQ(dir.read("daten1.bak"), databaseLine("Adam", ""));
}

TEST_F(AddressBookFixture, ARefusedSaveLeavesTheListChanged)
{
    dir.write("daten.kx", databaseLine("Adam", ""));
    ASSERT_EQ(book.load(), AddressBook::LoadResult::Loaded);
    dir.write("daten.kx", databaseLine("Adam", "") + databaseLine("Zander", "")); // another program
    EXPECT_TRUE(book.changedOnDisk());
    QString error;
    EXPECT_FALSE(book.save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(book.isModified()) << "its records are not in the file";
    EXPECT_EQ(dir.read("daten.kx"), databaseLine("Adam", "") + databaseLine("Zander", ""));
}
