/*
 * Tests the check command, which prints the entries due around a given date as "day offset, tab,
 * text", sorted by offset. It exits 0 when something is due, 1 when nothing is, and 2 on any
 * error. Desktop notifications go through the DesktopNotifier passed in, which RecordingNotifier
 * replaces so the tests can see what was posted and make posting fail. The last test checks
 * ReminderNotice::from, which builds a notification's summary and body from the entries.
 */
#include "cli/CheckCommand.h"
#include "birthdays/ReminderNotice.h"
#include "config/ConfigFile.h"
#include "platform/DesktopNotifier.h"
#include "support/DatabaseLine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// Each notify call adds two items, summary then body. When succeed is false the call writes "kein
// Dienst" into the error and returns false, so tests can check that the command passes that text
// on.
struct RecordingNotifier final : DesktopNotifier
{
    QStringList posted; // summary, body of each notification
    bool succeed = true;

    bool notify(const QString& summary, const QString& body, QString* error) override
    {
        posted << summary << body;
        if (!succeed)
            *error = QStringLiteral("kein Dienst");
        return succeed;
    }
};

struct CheckRun
{
    int status;
    QString out;
    QString err;
};

// Builds the same argument list as the birthday-list helper and flushes both streams before
// returning. Without the flush, buffered output would be missing from the result.
CheckRun check(const QStringList& arguments, DesktopNotifier& notifier)
{
    CheckRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status =
        CheckCommand::run(QStringList{"kontura"} + arguments, QStringLiteral("/nonexistent/"), out, err, notifier);
    out.flush();
    err.flush();
    return r;
}

// The overload without a notifier fails the test if anything was posted, because only --notify may
// post.
CheckRun check(const QStringList& arguments)
{
    RecordingNotifier notifier;
    const CheckRun r = check(arguments, notifier);
    EXPECT_TRUE(notifier.posted.isEmpty()) << "a notification only with --notify";
    return r;
}

} // namespace

TEST(CheckCommand, PrintsTheSortedEntriesWithoutWritingAnything)
{
    TempDataDir dir;
    // Field 14 is shown with the caption "Geburtstag" and field 18 with "Jahrestag", as the
    // expected output shows.
    dir.write("daten.kx", databaseLine("Frei", "Eva", {{18, "2000-03-10"}}) +
                              databaseLine("Berg", "Anna", {{14, "1971-03-12"}}) +
                              databaseLine("Dorn", "Carl", {{14, "1950-03-08"}}));

    const CheckRun r = check({"--date", "2024-03-10", "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 0);
    // Lines are sorted by day offset: −2, 0, then 2. Carl, born 1950-03-08, turned 2024 − 1950 =
    // 74 two days before 2024-03-10. A negative offset shows that past days inside the window are
    // listed too.
    EXPECT_EQ(r.out, QStringLiteral("-2\tGeburtstag: Carl Dorn wurde vor 2 Tagen 74 Jahre alt (08.03)\n"
                                    "0\tJahrestag: Eva Frei - heute (10.03)\n"
                                    "2\tGeburtstag: Anna Berg wird in 2 Tagen 53 Jahre alt (12.03)\n"));
    EXPECT_FALSE(dir.exists("config.ini"));

    // Nothing lies near 10 July, so the status is 1.
    EXPECT_EQ(check({"--date", "2024-07-10", "--data-dir", dir.path()}).status, 1);
}

TEST(CheckCommand, UsesTheConfiguredLimitsAndCaptions)
{
    TempDataDir dir;
    ASSERT_TRUE(ConfigFile::createDefault(dir.file("config.ini")));
    // With a limit of 0 days ahead, Carl's entry one day later is left out.
    ASSERT_TRUE(ConfigFile::writeValue(dir.file("config.ini"), "Geburtstags-Check", "GrenzeTageDavor", "0"));
    ASSERT_TRUE(ConfigFile::writeValue(dir.file("config.ini"), "Header", "Header1",
                                       "N|V|" + QString(11, u'|') + "Geb.|||")); // item 14 is "Geb."
    dir.write("daten.kx",
              databaseLine("Berg", "Anna", {{14, "1971-03-10"}}) + databaseLine("Dorn", "Carl", {{14, "1950-03-11"}}));
    const CheckRun r = check({"--date", "2024-03-10", "--data-dir", dir.path()});
    // The caption from the header replaces "Geburtstag". Only today's entry survives the limit.
    EXPECT_EQ(r.out, QStringLiteral("0\tGeb.: Anna Berg wird heute 53 Jahre alt (10.03)\n"));
}

TEST(CheckCommand, ErrorsExitWithTwoAndSayWhy)
{
    TempDataDir dir;
    // 30 February is not a real date, so the command rejects it.
    CheckRun r = check({"--date", "2024-02-30", "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("Ungültiges Datum")) << r.err.toStdString();
    EXPECT_EQ(check({"--unbekannt"}).status, 2);

    // A database that is there but cannot be read (a folder by that name, a link to nowhere).
    for (const auto& plant : std::initializer_list<std::function<bool(const QString&)>>{
             [](const QString& path) { return QDir().mkdir(path); },
             [](const QString& path) { return QFile::link(path + ".weg", path); }}) {
        TempDataDir broken;
        ASSERT_TRUE(plant(broken.file("daten.kx")));
        r = check({"--data-dir", broken.path()});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(broken.file("daten.kx"))) << r.err.toStdString();
    }
}

TEST(CheckCommand, BeforeTheFirstSaveNothingIsDueAndNothingIsSaid)
{
    // The login line "kontura check >/dev/null && kontura g" runs on a fresh install too.
    TempDataDir dir;
    // A missing database counts as nothing due, unlike the unreadable ones above. The run also
    // creates neither file.
    const CheckRun r = check({"--data-dir", dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QString());
    EXPECT_EQ(r.out, QString());
    EXPECT_FALSE(dir.exists("daten.kx"));
    EXPECT_FALSE(dir.exists("config.ini"));
}

TEST(CheckCommand, NotifyPostsOneNotificationOnlyWhenSomethingIsDue)
{
    TempDataDir dir;
    dir.write("daten.kx",
              databaseLine("Berg", "Anna", {{14, "1971-03-12"}}) + databaseLine("Dorn", "Carl", {{14, "1950-03-08"}}));
    // One notifier is reused across the three runs. Its list is cleared between them.
    RecordingNotifier notifier;

    CheckRun r = check({"--notify", "--date", "2024-03-10", "--data-dir", dir.path()}, notifier);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.count(u'\n'), 2) << "the lines are printed as without --notify";
    // All due entries go into a single notification. The summary gives the count, and the body
    // joins each entry's text, without the offset, with newlines.
    EXPECT_EQ(notifier.posted, (QStringList{"Geburtstags-Check: 2 Einträge",
                                            "Geburtstag: Carl Dorn wurde vor 2 Tagen 74 Jahre alt (08.03)\n"
                                            "Geburtstag: Anna Berg wird in 2 Tagen 53 Jahre alt (12.03)"}));

    notifier.posted.clear();
    EXPECT_EQ(check({"--notify", "--date", "2024-07-10", "--data-dir", dir.path()}, notifier).status, 1);
    EXPECT_TRUE(notifier.posted.isEmpty());

    // The lines are due, but the notifier fails. The command then exits 2 and passes on the
    // notifier's error text.
    notifier.succeed = false;
    r = check({"--notify", "--date", "2024-03-10", "--data-dir", dir.path()}, notifier);
    EXPECT_EQ(r.status, 2) << "a reminder that did not reach the desktop is not a success";
    EXPECT_TRUE(r.err.contains("kein Dienst")) << r.err.toStdString();
}

TEST(CheckCommand, ANoticeListsAtMostItsLinesAndCountsTheRest)
{
    QList<BirthdayCheck::Entry> entries;
    // Only the display text is set, since that is all a notice reads.
    for (int i = 1; i <= 4; ++i)
        entries.append({.display = QStringLiteral("Satz %1").arg(i)});
    // With a limit of 3 and four entries, the body shows three lines and then "… und 1 weitere"
    // for the remainder.
    const auto notice = ReminderNotice::from(entries, 3);
    EXPECT_EQ(notice.summary, "Geburtstags-Check: 4 Einträge");
    EXPECT_EQ(notice.body, "Satz 1\nSatz 2\nSatz 3\n… und 1 weitere");
    // A single entry takes the singular "Eintrag" in the summary.
    EXPECT_EQ(ReminderNotice::from(entries.mid(0, 1)).summary, "Geburtstags-Check: 1 Eintrag");
    // Exactly as many entries as the limit gives no remainder line.
    EXPECT_EQ(ReminderNotice::from(entries.mid(0, 3), 3).body, "Satz 1\nSatz 2\nSatz 3");
}
