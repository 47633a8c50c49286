/*
 * Tests AutostartEntry, which turns a command list into the Exec line of a desktop entry and
 * writes, detects and removes that entry in a given folder. The first test checks execLine's
 * quoting case by case. The second writes an entry, checks its text and runs desktop-file-validate
 * on it. The third starts the written entry with gio launch and compares the arguments a shell
 * script records with those that were given. The last two tests need these external tools
 * installed and wait up to 30 seconds for each one.
 */
#include "platform/AutostartEntry.h"
#include "support/TempDataDir.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One command, program first, with the Exec value execLine must give for it; an empty exec means
// execLine must refuse the command.
struct ExecCase
{
    QStringList command;
    QString exec;
};

} // namespace

TEST(AutostartEntry, QuotesEveryArgumentTheLauncherWouldSplitOrExpand)
{
    // A plain path stays bare. A space, parenthesis, $, quote, backquote, backslash or % puts the
    // argument in double quotes. Inside them, $, ", ` and backslash get a backslash and % becomes
    // %%. A non-ASCII letter alone such as ü stays bare, an empty argument becomes "", and a
    // newline anywhere gives an empty result.
    const std::vector<ExecCase> cases = {
        {{"/usr/bin/kontura", "g"}, R"(/usr/bin/kontura g)"},
        {{"/home/anna/Meine Programme/kontura", "g"}, R"("/home/anna/Meine Programme/kontura" g)"},
        {{"/opt/k$x/kontura", "g"}, R"("/opt/k\$x/kontura" g)"},
        {{"/opt/\"a\"`b`\\c/kontura"}, R"("/opt/\"a\"\`b\`\\c/kontura")"},
        {{"/opt/100%/kontura", "g"}, R"("/opt/100%%/kontura" g)"},
        {{"/usr/bin/kontura", "g", "--data-dir", "/home/anna/Adressen (alt)/"},
         R"(/usr/bin/kontura g --data-dir "/home/anna/Adressen (alt)/")"},
        {{"/opt/Müller/kontura", ""}, R"(/opt/Müller/kontura "")"},
        {{"/opt/zwei\nZeilen/kontura", "g"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutostartEntry::execLine(c.command), c.exec) << c.command.join(u' ').toStdString();
}

TEST(AutostartEntry, WritesAValidEntryAndRemovesIt)
{
    TempDataDir dir;
    // The folder does not exist yet, so isPresent and remove are first checked against nothing at
    // all.
    const AutostartEntry entry(dir.path() + "autostart"); // created on the first write
    EXPECT_FALSE(entry.isPresent());
    EXPECT_TRUE(entry.remove()) << "removing what is not there is no error";

    ASSERT_TRUE(entry.write({"/usr/bin/kontura", "g"}));
    ASSERT_TRUE(entry.isPresent());
    // The entry's file name inside the folder is fixed, so the test reads it by that name.
    const QByteArray text = dir.read("autostart/kontura-erinnerung.desktop");
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=/usr/bin/kontura g\n"));
    EXPECT_FALSE(text.contains('\r'));

    QProcess validate;
    validate.start("desktop-file-validate", {entry.filePath()});
    // The assertion stops the test before an exit code is read when the tool is missing or runs
    // longer than 30 s.
    ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate (desktop-file-utils) is needed";
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();

    QString error;
    // A newline in the path refuses the write with an error text, and the entry written before
    // stays in place.
    EXPECT_FALSE(entry.write({"/opt/zwei\nZeilen/kontura", "g"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(entry.isPresent()) << "a refused write leaves the old entry";

    ASSERT_TRUE(entry.remove());
    EXPECT_FALSE(entry.isPresent());
}

// GLib's launcher, which GNOME and Xfce sessions use for autostart entries, must hand the program
// exactly the path and arguments it was given.
TEST(AutostartEntry, ARealLauncherStartsTheProgramWithItsArgumentsUnchanged)
{
    TempDataDir dir;
    // The script's own name holds $, quotes and parentheses, so a real launcher has to undo the
    // Exec quoting of the program path too.
    const QString script = dir.path() + "mein $x \"Skript\" (alt).sh";
    const QString received = dir.file("received.txt");
    // The script prints each argument in brackets, one per line, into received.tmp and then
    // renames it, so received.txt appears only once it is complete.
    dir.write("mein $x \"Skript\" (alt).sh",
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$(dirname \"$0\")/received.tmp\"\n"
              "mv \"$(dirname \"$0\")/received.tmp\" \"$(dirname \"$0\")/received.txt\"\n");
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Any shell expansion of $HOME, the backquotes, the backslash or the single quotes by the
    // launcher would change the recorded text.
    const QString dataDir = "/home/anna/Adressen $HOME `x` \\ 'y'/";

    const AutostartEntry entry(dir.path() + "autostart");
    ASSERT_TRUE(entry.write({script, "g", "--data-dir", dataDir}));

    QProcess launcher;
    launcher.start("gio", {"launch", entry.filePath()});
    ASSERT_TRUE(launcher.waitForFinished(30000)) << "gio (libglib2.0-bin) is needed";
    ASSERT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    // gio returns once it has started the script, which then runs on its own, so the result file
    // is polled for up to 20 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(received); }, 20000));
    EXPECT_EQ(dir.read("received.txt"), QStringLiteral("[g]\n[--data-dir]\n[%1]\n").arg(dataDir).toUtf8());
}
