/*
 * Exercises the birthday-list command end to end. Each case writes a database into a temporary
 * data folder, runs the command through a helper that captures its exit status and both text
 * streams, then checks the file it wrote, the path it printed and its messages. The first test
 * covers the default file name, a name taken from config.ini, --out, and the age and phone
 * options. The second covers exit status 2 for dates that cannot give an age, an unwritable target
 * and a bad --date, and checks that --help succeeds.
 */
#include "cli/BirthdayListCommand.h"
#include "config/ConfigFile.h"
#include "records/FieldCatalog.h"
#include "support/DatabaseLine.h"

#include <gtest/gtest.h>

namespace {

struct ListRun
{
    int status;
    QString out;
    QString err;
};

// Prepends "kontura" as the program name, so the arguments start where a real command line would.
// The second argument is a path that does not exist.
ListRun birthdayList(const QStringList& arguments)
{
    ListRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = BirthdayListCommand::run(QStringList{"kontura"} + arguments, QStringLiteral("/nonexistent/"), out, err);
    // QTextStream buffers its writes, so without these flushes the returned strings could miss the
    // end of the output.
    out.flush();
    err.flush();
    return r;
}

} // namespace

TEST(BirthdayListCommand, WritesTheConfiguredFileWithTheChosenOptions)
{
    TempDataDir dir;
    dir.write("daten.kx", databaseLine("Berg", "Anna", {{Field::Geburtstag, "1971-03-09"}, {Field::PMobil, "0170 1"}}) +
                              databaseLine("Öhler", "Jörg", {{Field::Geburtstag, "1980-01-31"}}));
    // A fixed --date keeps the result independent of today.
    ListRun r = birthdayList({"--date", "2024-06-01", "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // On success the command prints the path of the file it wrote. Without config.ini the file is
    // geburtstagsliste.txt beside the database.
    EXPECT_EQ(r.out, dir.file("geburtstagsliste.txt") + u'\n');
    // The list is grouped by month in calendar order, so January comes before March even though
    // Berg precedes Öhler in the database. The output is cp1252 with CRLF line endings.
    EXPECT_EQ(dir.read("geburtstagsliste.txt"),
              cp1252("Geburtstagsliste\r\n\r\nJanuar\r\n\r\n31.01. Jörg Öhler (1980)\r\n"
                     "\r\nMärz\r\n\r\n09.03. Anna Berg (1971)\r\n"));
    EXPECT_FALSE(dir.exists("config.ini"));

    // Datei8 names the file; --out overrides it.
    ASSERT_TRUE(ConfigFile::createDefault(dir.file("config.ini")));
    ASSERT_TRUE(ConfigFile::writeValue(dir.file("config.ini"), "Dateien", "Datei8", "geb.txt"));
    r = birthdayList({"--date", "2024-06-01", "--with-age", "--with-phone", "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 0);
    // The age is the list year minus the birth year: 2024 − 1971 = 53. The phone number comes from
    // the PMobil field.
    EXPECT_TRUE(dir.read("geb.txt").endsWith("09.03. Anna Berg (1971) (53. in 2024) (Tel. 0170 1)\r\n"));
    const QString elsewhere = dir.file("anders.txt");
    EXPECT_EQ(birthdayList({"--out", elsewhere, "--data-dir", dir.path()}).status, 0);
    EXPECT_TRUE(dir.exists("anders.txt"));
}

TEST(BirthdayListCommand, ErrorsExitWithTwoAndSayWhy)
{
    TempDataDir dir;
    // The stored date has no year in ISO form, so --with-age cannot compute an age. The error
    // quotes the date as the list shows it, together with the person's name.
    dir.write("daten.kx", databaseLine("Kurz", "Kai", {{Field::Geburtstag, "1.5.1990"}}));
    ListRun r = birthdayList({"--with-age", "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("\"1.5.\" von \"Kai Kurz\"")) << r.err.toStdString();
    // A failed run leaves no partial list behind.
    EXPECT_FALSE(dir.exists("geburtstagsliste.txt"));

    // The parent folder "fehlt" does not exist, so writing fails. The message names the path that
    // could not be written.
    r = birthdayList({"--out", dir.file("fehlt/liste.txt"), "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(dir.file("fehlt/liste.txt"))) << r.err.toStdString();

    EXPECT_EQ(birthdayList({"--date", "morgen", "--data-dir", dir.path()}).status, 2);
    r = birthdayList({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("--with-phone"));
}
