/*
 * Tests the command-line export and import entry points of OutputCommandLine against a database in
 * a temporary folder. All three entry points share one signature, so a single run helper takes the
 * command as a function pointer and captures its status and both text streams. Exports write text,
 * address, CSV, HTML, iCalendar, vCard or xlsx files, either to a default name or to --out, and
 * print the path written. Imports read CSV or vCard files, merge the records into the list in
 * sorted order and save with a backup. Across these tests, status 0 means done, 1 means saved but
 * with something left out or shortened, and 2 means an error with nothing written.
 */
#include "cli/OutputCommandLine.h"
#include "platform/XlsxSpreadsheet.h"
#include "records/FieldCatalog.h"
#include "support/DatabaseLine.h"
#include "support/WorkbookReader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

struct CommandRun
{
    int status;
    QString out;
    QString err;
};

// Takes any command with the (arguments, path, out, err) signature, so exports and both imports
// are driven the same way.
CommandRun run(int (*command)(const QStringList&, const QString&, QTextStream&, QTextStream&),
               const QStringList& arguments)
{
    CommandRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = command(QStringList{"kontura"} + arguments, QStringLiteral("/nonexistent/"), out, err);
    out.flush();
    err.flush();
    return r;
}

// Zander comes before Berg in the file, so each output's order shows whether it was sorted by
// name. "a < b" probes escaping, and only Zoe has an e-mail address, in the business field.
QByteArray twoPersons()
{
    return databaseLine("Zander", "Zoe", {{Field::Wohnort, "Ulm"}, {Field::GeMail, "z@firma.de"}}) +
           databaseLine("Berg", "Anna", {{Field::Geburtstag, "1980-02-03"}, {Field::Sonstiges, "a < b"}});
}

} // namespace

TEST(OutputCommandLine, ExportsWriteWhatTheWindowWritesInListOrder)
{
    TempDataDir dir;
    dir.write("daten.kx", twoPersons());
    // Each case names an export kind, the file it writes by default and the exact bytes expected
    // in it.
    const struct
    {
        const char* kind;
        const char* file;
        QByteArray expected;
    } cases[] = {
        {"text", "export-datensaetze.txt",
         cp1252("Anna Berg\r\nGeburtstag: 03.02.1980\r\nSonstiges: a < b\r\n\r\nZoe Zander\r\nUlm\r\nE-Mail (gesch.): "
                "z@firma.de\r\n\r\n")},
        {"addresses", "export-datensaetze.txt", cp1252("Anna Berg\r\n\r\nZoe Zander\r\nUlm\r\n\r\n")},
        {"csv", "mail-datensaetze.csv", "Vorname;Nachname;E-Mail-Adresse\r\nZoe (gesch);Zander;z@firma.de\r\n"},
    };
    for (const auto& c : cases) {
        const CommandRun r = run(&OutputCommandLine::runExport, {c.kind, "--data-dir", dir.path()});
        EXPECT_EQ(r.status, 0) << c.kind << r.err.toStdString();
        // "text" and "addresses" share a default file name, so each case is checked right after
        // its own run, before the next one overwrites it.
        EXPECT_EQ(r.out, dir.file(c.file) + u'\n') << c.kind;
        EXPECT_EQ(dir.read(c.file), c.expected) << c.kind;
    }
    const CommandRun html =
        run(&OutputCommandLine::runExport, {"html", "--out", dir.file("seite.htm"), "--data-dir", dir.path()});
    EXPECT_EQ(html.status, 0);
    // The HTML export escapes "<" as "&lt;".
    EXPECT_TRUE(dir.read("seite.htm").contains("size=\"2\">a &lt; b</font></td>\r\n"));
    EXPECT_FALSE(dir.exists("config.ini"));

    // An unknown kind and a missing kind are both errors.
    EXPECT_EQ(run(&OutputCommandLine::runExport, {"pdf", "--data-dir", dir.path()}).status, 2);
    EXPECT_EQ(run(&OutputCommandLine::runExport, {"--data-dir", dir.path()}).status, 2);
    const CommandRun unwritable =
        run(&OutputCommandLine::runExport, {"csv", "--out", dir.file("fehlt/x.csv"), "--data-dir", dir.path()});
    // The target's parent folder does not exist, so the run fails and names that path.
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_TRUE(unwritable.err.contains(dir.file("fehlt/x.csv")));
}

TEST(OutputCommandLine, TheCalendarGoesBesideTheDatabaseOrToOut)
{
    TempDataDir dir;
    // A birthday in year 1604 is written with its full date in DTSTART, but the summary carries no
    // year. Anna's summary, by contrast, shows 1980.
    dir.write("daten.kx", twoPersons() + databaseLine("Ohne", "Jahr", {{Field::Geburtstag, "1604-07-08"}}));
    const CommandRun r = run(&OutputCommandLine::runExport, {"ical", "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, dir.file("Geburtstage.ics") + u'\n');
    const QByteArray ics = dir.read("Geburtstage.ics");
    // The file begins as an iCalendar 2.0 document with CRLF line endings.
    EXPECT_TRUE(ics.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
    EXPECT_TRUE(ics.contains("SUMMARY:Geburtstag: Anna Berg (1980)\r\n"));
    EXPECT_TRUE(ics.contains("DTSTART;VALUE=DATE:16040708\r\n"));
    EXPECT_TRUE(ics.contains("SUMMARY:Geburtstag: Jahr Ohne\r\n"));
    EXPECT_FALSE(ics.contains("Zander")); // no date, no event
    EXPECT_FALSE(dir.exists("config.ini"));

    const CommandRun out =
        run(&OutputCommandLine::runExport, {"ical", "--out", dir.file("k.ics"), "--data-dir", dir.path()});
    EXPECT_EQ(out.status, 0);
    // Only the stamp may differ between two exports of the same list.
    QByteArray first = ics;
    QByteArray second = dir.read("k.ics");
    // DTSTAMP values consist only of digits, "T" and "Z", so this removes the stamp and nothing
    // else.
    static const QRegularExpression stamp(QStringLiteral("DTSTAMP:[0-9TZ]+"));
    EXPECT_EQ(QString::fromUtf8(first).remove(stamp), QString::fromUtf8(second).remove(stamp));

    const CommandRun help = run(&OutputCommandLine::runExport, {"--help"});
    EXPECT_TRUE(help.out.contains("ical")) << help.out.toStdString();
    const CommandRun unknown = run(&OutputCommandLine::runExport, {"ics", "--data-dir", dir.path()});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains("ical"));
}

TEST(OutputCommandLine, TheWorkbookIsWrittenAsTheWindowWritesItAndNeverOpened)
{
    TempDataDir dir;
    // 40000 characters exceeds the workbook's cell limit, so this note must be shortened.
    const QString note(40000, u'n');
    dir.write("daten.kx", twoPersons());
    const CommandRun r =
        run(&OutputCommandLine::runExport, {"xlsx", "--out", dir.file("liste.xlsx"), "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, dir.file("liste.xlsx") + u'\n');
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The workbook is readable and writable by its owner only.
    EXPECT_EQ(QFileInfo(dir.file("liste.xlsx")).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // The window's list: its thirty captions, then the records in name order, every field a cell.
    const QJsonObject book = readWorkbook(dir.file("liste.xlsx"));
    EXPECT_EQ(book["sheets"].toArray().first().toString(), "Adressbuch");
    EXPECT_EQ(cellText(book, "A1"), "Nachname/Firma");
    EXPECT_EQ(cellText(book, "A2"), "Berg");
    EXPECT_EQ(cellText(book, "B2"), "Anna");
    // columnLetters maps a field number to its column. Row 2 is Berg because rows follow name
    // order, not file order.
    EXPECT_EQ(cellText(book, XlsxSpreadsheet::columnLetters(Field::Sonstiges) + "2"), "a < b");
    EXPECT_EQ(cellText(book, "A3"), "Zander");
    EXPECT_EQ(cellText(book, XlsxSpreadsheet::columnLetters(Field::Wohnort) + "3"), "Ulm");
    // The caption row is bold.
    EXPECT_TRUE(book["cells"].toObject()["A1"].toObject()["font"].toObject()["bold"].toBool());

    // Cells shortened: still written, status 1, the cells named.
    dir.write("daten.kx", twoPersons() + databaseLine("Lang", "Lena", {{Field::Sonstiges, note}}));
    const CommandRun shortened =
        run(&OutputCommandLine::runExport, {"xlsx", "--out", dir.file("lang.xlsx"), "--data-dir", dir.path()});
    const QString cell = XlsxSpreadsheet::columnLetters(Field::Sonstiges) + "3";
    EXPECT_EQ(shortened.status, 1);
    EXPECT_EQ(shortened.out, dir.file("lang.xlsx") + u'\n');
    // The file is still written and its path printed, but the status is 1. The message counts the
    // shortened cells and names them.
    EXPECT_EQ(shortened.err, "1 Zelle gekürzt (mehr als 32.767 Zeichen oder Nullzeichen): " + cell + u'\n');
    // The cell keeps the first kMaxCellLength characters.
    EXPECT_EQ(cellText(readWorkbook(dir.file("lang.xlsx")), cell), note.left(XlsxSpreadsheet::kMaxCellLength));

    const CommandRun unwritable =
        run(&OutputCommandLine::runExport, {"xlsx", "--out", dir.file("fehlt/liste.xlsx"), "--data-dir", dir.path()});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_TRUE(unwritable.out.isEmpty());
    EXPECT_TRUE(unwritable.err.contains(dir.file("fehlt/liste.xlsx"))) << unwritable.err.toStdString();
    // A failed write does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(dir.file("fehlt")));
}

TEST(OutputCommandLine, WithoutOutTheWorkbookGoesWhereTheWindowPutsItsOwn)
{
    TempDataDir home;
    // HOME is redirected so that cacheFolder resolves inside a temporary folder. The scope guard
    // restores it even when an ASSERT leaves the test early.
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });
    const QString folder = XlsxSpreadsheet::cacheFolder();
    // Checks that the redirect took effect before anything is written there.
    ASSERT_TRUE(folder.startsWith(home.path())) << folder.toStdString();

    TempDataDir dir;
    dir.write("daten.kx", twoPersons());
    const CommandRun r = run(&OutputCommandLine::runExport, {"xlsx", "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The path is read from the command's output, with the trailing newline trimmed.
    const QString path = r.out.trimmed();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Adressbuch-")) << path.toStdString();
    EXPECT_EQ(cellText(readWorkbook(path), "A2"), "Berg");
    // The folder is created with access for its owner only.
    EXPECT_EQ(QFileInfo(folder).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);

    const CommandRun help = run(&OutputCommandLine::runExport, {"--help"});
    EXPECT_TRUE(help.out.contains("xlsx")) << help.out.toStdString();
    // --vcard-version is accepted only together with the vcard kind.
    const CommandRun vcardOption =
        run(&OutputCommandLine::runExport, {"xlsx", "--vcard-version", "3.0", "--data-dir", dir.path()});
    EXPECT_EQ(vcardOption.status, 2);
}

TEST(OutputCommandLine, ImportAppendsSortedAndSavesWithBackups)
{
    TempDataDir dir;
    dir.write("daten.kx", twoPersons());
    // The file is UTF-8. The name on its third line is rejected and reported as "Zeile 3", while
    // the header line is not imported as a record.
    dir.write("neu.csv", QStringLiteral("Vorname;Nachname;E-Mail\nJörg;Müller;j@m.de\nŁukasz;W;l@w.pl\n").toUtf8());
    const CommandRun r = run(&OutputCommandLine::runImportCsv, {dir.file("neu.csv"), "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 1); // saved, with one line left out
    EXPECT_TRUE(r.out.contains("1 Datensätze importiert"));
    EXPECT_TRUE(r.err.contains("Zeile 3")) << r.err.toStdString();
    const QByteArray saved = dir.read("daten.kx");
    // The imported record is sorted in between Berg and Zander instead of being appended at the
    // end.
    EXPECT_TRUE(saved.startsWith(cp1252("Berg|Anna|")));
    // The "E-Mail" column lands in the private e-mail field, as the next test's expected database
    // shows.
    EXPECT_TRUE(saved.contains(cp1252("\r\nMüller|Jörg|||||||j@m.de|")));
    EXPECT_TRUE(saved.endsWith(cp1252("Zander|Zoe|||Ulm||||||||z@firma.de|||||||||||||||||\r\n")));
    // The backup holds the database exactly as it was before the import.
    EXPECT_EQ(dir.read("daten1.bak"), twoPersons());

    // A missing CSV file and a missing file argument both fail with status 2.
    EXPECT_EQ(run(&OutputCommandLine::runImportCsv, {dir.file("fehlt.csv"), "--data-dir", dir.path()}).status, 2);
    EXPECT_EQ(run(&OutputCommandLine::runImportCsv, {"--data-dir", dir.path()}).status, 2);
}

TEST(OutputCommandLine, ImportLeavesOutLinesTheDatabaseLineCannotGiveBack)
{
    TempDataDir dir;
    dir.write("daten.kx", twoPersons());
    // The surname holds both a double quote and the separator "|". Such a line is left out and
    // reported with its line number and field, while the other line is still imported.
    dir.write("neu.csv",
              cp1252("Vorname;Nachname;E-Mail\r\nEva;Sonne \"Bio\" | Markt;e@x.de\r\nJörg;Müller;j@m.de\r\n"));
    const CommandRun r = run(&OutputCommandLine::runImportCsv, {dir.file("neu.csv"), "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains("1 Datensätze importiert"));
    EXPECT_TRUE(r.err.contains("Nicht importiert: Zeile 2, Feld Nachname: Anführungszeichen (\") zusammen mit dem "
                               "Trennzeichen (|)"))
        << r.err.toStdString();
    // The saved database contains no trace of Eva: the whole line was left out, not just its
    // field.
    EXPECT_EQ(dir.read("daten.kx"),
              databaseLine("Berg", "Anna", {{Field::Geburtstag, "1980-02-03"}, {Field::Sonstiges, "a < b"}}) +
                  databaseLine("Müller", "Jörg", {{Field::PeMail, "j@m.de"}}) +
                  databaseLine("Zander", "Zoe", {{Field::Wohnort, "Ulm"}, {Field::GeMail, "z@firma.de"}}));
}

TEST(OutputCommandLine, VCardImportNamesTheFieldsWhoseQuotesWereReplaced)
{
    TempDataDir dir;
    dir.write("daten.kx", twoPersons());
    dir.write("eva.vcf",
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Sonne;Eva;;;\r\nNOTE:Sagt \"Moin\"\\nMag Kuchen\r\nEND:VCARD\r\n");
    const CommandRun r = run(&OutputCommandLine::runImportVcard, {dir.file("eva.vcf"), "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Double quotes in imported values become apostrophes, and each person and field affected is
    // listed.
    EXPECT_EQ(r.out, QStringLiteral("1 Datensätze importiert\nAnführungszeichen durch Apostrophe ersetzt: Eva Sonne: "
                                    "Sonstiges\n"));
    // The note's "\n" becomes "|" inside the field, and the field is then wrapped in double
    // quotes. That explains why a value holding both a quote and the separator cannot be stored.
    EXPECT_TRUE(dir.read("daten.kx").contains("\r\nSonne|Eva" + QByteArray(13, '|') + "\"Sagt 'Moin'|Mag Kuchen\"|"));
}

TEST(OutputCommandLine, VCardImportTakesEveryCardAndNamesTheUnendedOnes)
{
    TempDataDir dir;
    dir.write("daten.kx", twoPersons());
    // A phone's note whose soft line break runs into END:VCARD, then a hundred cards.
    QByteArray file = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Erste;;;;\r\nNOTE;ENCODING=QUOTED-PRINTABLE:x=\r\nEND:VCARD\r\n";
    for (int i = 0; i < 100; ++i)
        file += "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Person" + QByteArray::number(i) + ";;;;\r\nEND:VCARD\r\n";
    dir.write("viele.vcf", file);
    const CommandRun all = run(&OutputCommandLine::runImportVcard, {dir.file("viele.vcf"), "--data-dir", dir.path()});
    EXPECT_EQ(all.status, 0) << all.err.toStdString();
    // 101 cards means the first card's broken note did not swallow the card after it.
    EXPECT_EQ(all.out, QStringLiteral("101 Datensätze importiert\n"));
    EXPECT_TRUE(dir.read("daten.kx").contains("\r\nPerson99|"));

    // The first card reaches the next BEGIN:VCARD without an END:VCARD. It is still imported, but
    // the run exits 1 and names that card.
    dir.write("offen.vcf", "BEGIN:VCARD\r\nN:Offen;Otto;;;\r\nBEGIN:VCARD\r\nN:Zu;;;;\r\nEND:VCARD\r\n");
    const CommandRun unended =
        run(&OutputCommandLine::runImportVcard, {dir.file("offen.vcf"), "--data-dir", dir.path()});
    EXPECT_EQ(unended.status, 1); // saved, but the user should look at the first card
    EXPECT_EQ(unended.out, QStringLiteral("2 Datensätze importiert\n"));
    EXPECT_EQ(unended.err, QStringLiteral("Unvollständig übernommen: Karte 1 (Otto Offen) endet ohne END:VCARD\n"));
}

TEST(OutputCommandLine, VCardsGoOutInEitherVersionAndComeBackIntoAnotherBook)
{
    TempDataDir dir;
    dir.write("daten.kx", twoPersons());
    const CommandRun v4 = run(&OutputCommandLine::runExport, {"vcard", "--data-dir", dir.path()});
    EXPECT_EQ(v4.status, 0) << v4.err.toStdString();
    // Without --vcard-version the export writes version 4.0 to Adressen.vcf.
    EXPECT_EQ(v4.out, dir.file("Adressen.vcf") + u'\n');
    const QByteArray cards = dir.read("Adressen.vcf");
    EXPECT_EQ(cards.count("\r\nVERSION:4.0\r\n"), 2);
    EXPECT_LT(cards.indexOf("FN:Anna Berg"), cards.indexOf("FN:Zoe Zander")); // the list's order
    // Version 4.0 writes the birthday without dashes, while 3.0 below writes it as 1980-02-03.
    EXPECT_TRUE(cards.contains("\r\nBDAY:19800203\r\n"));

    const CommandRun v3 = run(&OutputCommandLine::runExport, {"vcard", "--vcard-version", "3.0", "--out",
                                                              dir.file("alt.vcf"), "--data-dir", dir.path()});
    EXPECT_EQ(v3.status, 0) << v3.err.toStdString();
    EXPECT_EQ(dir.read("alt.vcf").count("\r\nVERSION:3.0\r\n"), 2);
    EXPECT_TRUE(dir.read("alt.vcf").contains("\r\nBDAY:1980-02-03\r\n"));
    // 2.1 cannot be chosen for export, although the import above reads 2.1 cards.
    EXPECT_EQ(run(&OutputCommandLine::runExport, {"vcard", "--vcard-version", "2.1", "--data-dir", dir.path()}).status,
              2);
    EXPECT_EQ(run(&OutputCommandLine::runExport, {"csv", "--vcard-version", "3.0", "--data-dir", dir.path()}).status,
              2);

    // Into another address book: the same two records beside the one already there, saved with a backup.
    TempDataDir other;
    // A record with only a surname and a first name.
    const QByteArray xaver = databaseLine("Xaver", "Xenia");
    other.write("daten.kx", xaver);
    const CommandRun imported =
        run(&OutputCommandLine::runImportVcard, {dir.file("alt.vcf"), "--data-dir", other.path()});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, QStringLiteral("2 Datensätze importiert\n"));
    // Xaver sorts between Berg and Zander. The imported records match the source database field
    // for field, so a round trip through 3.0 keeps them unchanged.
    EXPECT_EQ(other.read("daten.kx"),
              databaseLine("Berg", "Anna", {{Field::Geburtstag, "1980-02-03"}, {Field::Sonstiges, "a < b"}}) + xaver +
                  databaseLine("Zander", "Zoe", {{Field::Wohnort, "Ulm"}, {Field::GeMail, "z@firma.de"}}));
    // The backup holds the one-line database from before the import.
    EXPECT_EQ(other.read("daten1.bak"), xaver);
}

TEST(OutputCommandLine, VCardImportSaysWhatWentIntoTheNoteAndWhatWasLeftOut)
{
    TempDataDir dir;
    dir.write("daten.kx", twoPersons());
    dir.write("google.vcf", fixture("vcard/google-3.0.vcf"));
    const CommandRun r = run(&OutputCommandLine::runImportVcard, {dir.file("google.vcf"), "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 1); // saved, with one card left out
    // Values without a field of their own go into Sonstiges, and the output lists per person which
    // ones were moved there.
    EXPECT_EQ(r.out, QStringLiteral("2 Datensätze importiert\nIn Sonstiges übernommen: Lena Hoffmann: Firma, Pager, "
                                    "E-Mail, Adresse (gesch.), Position, Kategorien\n"));
    // The error message quotes the N and NOTE values that kept the card out.
    EXPECT_TRUE(r.err.contains("Nicht importiert: Karte 3 (Łukasz Wiśniewski), N: \"śŁ\", NOTE: \"🍕\""))
        << r.err.toStdString();
    EXPECT_TRUE(dir.read("daten.kx").contains(cp1252("\r\nGroß|Maximilian|||||+49 160 1112223|||||||1604-05-17|")));

    // No card in it, or no file: nothing is saved.
    dir.write("leer.vcf", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    const QByteArray before = dir.read("daten.kx");
    EXPECT_EQ(run(&OutputCommandLine::runImportVcard, {dir.file("leer.vcf"), "--data-dir", dir.path()}).status, 2);
    EXPECT_EQ(run(&OutputCommandLine::runImportVcard, {dir.file("fehlt.vcf"), "--data-dir", dir.path()}).status, 2);
    // Neither failed import touched the database.
    EXPECT_EQ(dir.read("daten.kx"), before);
}
