/*
 * Tests drive SpreadsheetExport::transfer against an XlsxSpreadsheet that writes into a temporary
 * folder and a RecordingOpener, then read the written workbook back as JSON through readWorkbook.
 * They check cell text, header fonts, column widths, file modes and which earlier workbooks the
 * folder keeps. The opener records each URL it is asked to open, and its succeed flag makes
 * opening fail, so showing a workbook can be tested without starting a program. Failures are
 * caught as SpreadsheetError and their messages inspected. The last test prints through QtPrinter
 * into a PDF file and reads that back with command-line PDF tools through run.
 */
#include "output/SpreadsheetExport.h"
#include "platform/QtPrinter.h"
#include "platform/XlsxSpreadsheet.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"
#include "support/RecordingOpener.h"
#include "support/TempDataDir.h"
#include "support/WorkbookReader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The mode bits as ls shows them, 0600 for a file only its owner reads and writes.
mode_t modeOf(const QString& path)
{
    // Zero-initialised, so a failed stat yields mode 0 instead of stray bits and the comparison in
    // the caller fails visibly.
    struct stat info
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // The 07777 mask drops the file-type bits, so a directory compares as 0700 rather than 040700.
    return info.st_mode & 07777;
}

// Sets the umask for one test and puts the old one back.
class UmaskGuard
{
public:
    // umask returns the previous mask, which is kept for the destructor; with a mask of 0 nothing
    // is removed from the requested mode, so a 0600 or 0700 result must come from the code under
    // test.
    explicit UmaskGuard(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Status callback for the calls whose messages are not checked.
void ignoreStatus(const QString&) {}

// Returns the program's standard output decoded as UTF-8; if the program does not finish within 20
// seconds the test fails.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(XlsxSpreadsheet, TheListArrivesAsAFormattedWorkbookAndIsOpened)
{
    TempDataDir folder;
    RecordingOpener opener;
    // Given a folder, the sheet names its workbook itself inside it, starting with the sheet name
    // and a dash (checked below).
    XlsxSpreadsheet sheet(folder.file("cache"), opener);
    QStringList status;
    // transfer returns the references of the cells it had to shorten, so an empty list means every
    // value fit; the second row has a single value, so its other cells stay absent.
    const QStringList shortened = SpreadsheetExport::transfer(
        sheet, {"Nachname/Firma", "Vorname", "Geburtstag"},
        {{"Müller & Söhne GmbH und Co. KG", "Jörg", "1980-02-03"}, {"Berg"}}, QStringLiteral("Adressbuch"),
        SpreadsheetExport::Show::Yes, [&](const QString& text) { status.append(text); });
    EXPECT_TRUE(shortened.isEmpty()) << shortened.join(", ").toStdString();
    // The callback receives these three messages in this order.
    EXPECT_EQ(status, QStringList({"Excel wird gestartet....", "Datentransfer -> Excel....",
                                   "Datentransfer nach Excel beendet!"}));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first().toLocalFile(), sheet.path());
    EXPECT_TRUE(sheet.path().startsWith(folder.file("cache/Adressbuch-")));

    const QJsonObject book = readWorkbook(sheet.path());
    EXPECT_EQ(book["sheets"].toArray().first().toString(), "Adressbuch");
    const QJsonObject cells = book["cells"].toObject();
    EXPECT_EQ(cells["A1"].toObject()["text"].toString(), "Nachname/Firma");
    EXPECT_EQ(cells["A2"].toObject()["text"].toString(), "Müller & Söhne GmbH und Co. KG");
    // The date goes in as a string and comes back as text, not as a converted date value.
    EXPECT_EQ(cells["C2"].toObject()["text"].toString(), "1980-02-03"); // text, not a date
    EXPECT_EQ(cells["A3"].toObject()["text"].toString(), "Berg");
    EXPECT_FALSE(cells.contains("B3"));
    // The header row is bold, red and 11 point as far as column AZ, empty cells included.
    for (const char* ref : {"A1", "C1", "AZ1"}) {
        const QJsonObject font = cells[ref].toObject()["font"].toObject();
        EXPECT_TRUE(font["bold"].toBool()) << ref;
        EXPECT_EQ(font["colour"].toString(), "FFFF0000") << ref;
        EXPECT_EQ(font["size"].toDouble(), 11.0) << ref;
    }
    EXPECT_FALSE(cells["A2"].toObject()["font"].toObject()["bold"].toBool());
    EXPECT_FALSE(cells.contains("BA1"));
    // Columns fit their longest text.
    const QJsonObject widths = book["widths"].toObject();
    // The longest value in column 1 is 30 characters, so the width must be at least 30, while
    // column 2 holds only short values and must come out narrower.
    EXPECT_GE(widths["1"].toDouble(), QStringLiteral("Müller & Söhne GmbH und Co. KG").size());
    EXPECT_LT(widths["2"].toDouble(), widths["1"].toDouble());

    // Without a program for the file the export fails.
    opener.succeed = false;
    // With the opener failing, showing the workbook is reported as SpreadsheetError even when
    // there are no rows at all.
    EXPECT_THROW(
        (void)SpreadsheetExport::transfer(sheet, {"A"}, {}, "Adressbuch", SpreadsheetExport::Show::Yes, ignoreStatus),
        SpreadsheetError);
    EXPECT_THROW(
        (void)SpreadsheetExport::transfer(sheet, {"A"}, {}, "Ad/ress", SpreadsheetExport::Show::Yes, ignoreStatus),
        SpreadsheetError);

    // Not shown, it is never handed to a program; asked to, it goes to a file of the user's choice.
    XlsxSpreadsheet chosen = XlsxSpreadsheet::atFile(folder.file("liste.xlsx"), opener);
    // Cleared so that the isEmpty check afterwards sees only what this transfer opened.
    opener.opened.clear();
    EXPECT_NO_THROW((void)SpreadsheetExport::transfer(chosen, {"A"}, {{"Anna"}}, "Adressbuch",
                                                      SpreadsheetExport::Show::No, ignoreStatus));
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(chosen.path(), folder.file("liste.xlsx"));
    EXPECT_EQ(cellText(readWorkbook(chosen.path()), "A2"), "Anna");
}

TEST(XlsxSpreadsheet, CellsTooLongOrWithNulAreShortenedAndNamed)
{
    // This character lies outside the Basic Multilingual Plane, so QString holds it as a surrogate
    // pair of two UTF-16 units.
    const QString emoji = QStringLiteral("\U0001F600");
    const struct
    {
        const char* what;
        QString value;
        QString kept;
        bool shortened;
    } cases[] = {
        {"plain", "Anna", "Anna", false},
        {"umlauts and euro", "Jörg Müller, Straße 5, 12 €", "Jörg Müller, Straße 5, 12 €", false},
        {"at the limit", QString(32767, u'x'), QString(32767, u'x'), false},
        {"40,000 characters", QString(40000, u'y'), QString(32767, u'y'), true},
        // Two UTF-8 bytes each: the limit counts characters, not bytes.
        {"40,000 umlauts", QString(40000, u'ä'), QString(32767, u'ä'), true},
        // The limit falls inside the pair: the character goes whole.
        {"pair across the limit", QString(32766, u'a') + emoji + "b", QString(32766, u'a'), true},
        {"pair before the limit", QString(32765, u'a') + emoji + "bc", QString(32765, u'a') + emoji, true},
        {"NUL inside", QStringLiteral("Vor") + QChar(0) + QStringLiteral("name"), "Vorname", true},
        {"NUL and too long", QChar(0) + QString(40000, u'z'), QString(32767, u'z'), true},
    };
    QStringList row;
    QStringList expectedShortened;
    // Each case has its own column in row 2, with the header in row 1, so case i is expected at
    // column i + 1; for example the fourth case, 40,000 characters, is D2.
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        row.append(cases[i].value);
        if (cases[i].shortened)
            expectedShortened.append(XlsxSpreadsheet::columnLetters(int(i) + 1) + "2");
    }

    TempDataDir folder;
    RecordingOpener opener;
    XlsxSpreadsheet sheet(folder.file("cache"), opener);
    // There is only one header but nine values; the cells beyond the header are still written and
    // checked in the loop below.
    const QStringList shortened = SpreadsheetExport::transfer(sheet, {"Kopf"}, {row}, QStringLiteral("Adressbuch"),
                                                              SpreadsheetExport::Show::Yes, ignoreStatus);
    EXPECT_EQ(shortened, expectedShortened);
    const QJsonObject cells = readWorkbook(sheet.path())["cells"].toObject();
    EXPECT_EQ(cells["A1"].toObject()["text"].toString(), "Kopf");
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const QString ref = XlsxSpreadsheet::columnLetters(int(i) + 1) + "2";
        const QString text = cells[ref].toObject()["text"].toString();
        // Comparing the sizes first gives a readable failure; the string comparison goes through
        // EXPECT_TRUE so a mismatch does not print strings of 32,767 characters.
        EXPECT_EQ(text.size(), cases[i].kept.size()) << cases[i].what;
        EXPECT_TRUE(text == cases[i].kept) << cases[i].what;
    }
    // shortenedNote uses the plural form for counts other than one and the singular for exactly
    // one.
    EXPECT_EQ(SpreadsheetExport::shortenedNote(shortened.size()),
              QString::number(expectedShortened.size()) + " Zellen gekürzt (mehr als 32.767 Zeichen oder Nullzeichen)");
    EXPECT_EQ(SpreadsheetExport::shortenedNote(1), "1 Zelle gekürzt (mehr als 32.767 Zeichen oder Nullzeichen)");
}

// Column letters form a base-26 numbering without a zero digit: 27 is 1×26 + 1, so AA, and 702 is
// 26×26 + 26, so ZZ; 16384, XFD, is the last column an xlsx sheet has.
TEST(XlsxSpreadsheet, ColumnLettersAndNumbersMatch)
{
    const struct
    {
        int number;
        const char* letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(XlsxSpreadsheet::columnLetters(c.number), c.letters) << c.number;
        EXPECT_EQ(XlsxSpreadsheet::columnNumber(QString::fromLatin1(c.letters)), c.number) << c.letters;
    }
}

TEST(XlsxSpreadsheet, TheWorkbookAndItsFolderAreTheOwnersAlone)
{
    // However open the umask, nothing of the copy of the address book is open to others.
    const UmaskGuard umask(0);
    TempDataDir folder;
    RecordingOpener opener;
    // The folder does not exist yet; the export creates it, and the mode check below applies to
    // that new folder.
    XlsxSpreadsheet fresh(folder.file("cache/Kontura"), opener);
    (void)SpreadsheetExport::transfer(fresh, {"Name"}, {{"Anna"}}, "Adressbuch", SpreadsheetExport::Show::No,
                                      ignoreStatus);
    EXPECT_EQ(modeOf(folder.file("cache/Kontura")), 0700u);
    EXPECT_EQ(modeOf(fresh.path()), 0600u);
    // Nothing but the workbook is left behind, no scratch or temporary file.
    EXPECT_EQ(QDir(folder.file("cache/Kontura")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(fresh.path()).fileName()});

    // A folder an older version left readable for others is closed.
    ASSERT_TRUE(QDir().mkpath(folder.file("alt")));
    // An existing folder at 0755 must be tightened to 0700 by the export.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.file("alt")).constData(), 0755), 0);
    XlsxSpreadsheet older(folder.file("alt"), opener);
    (void)SpreadsheetExport::transfer(older, {"Name"}, {{"Anna"}}, "Adressbuch", SpreadsheetExport::Show::No,
                                      ignoreStatus);
    EXPECT_EQ(modeOf(folder.file("alt")), 0700u);
    EXPECT_EQ(modeOf(older.path()), 0600u);

    // A file of the user's choice is the owner's alone too; its folder stays as it is.
    ASSERT_TRUE(QDir().mkpath(folder.file("eigen")));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.file("eigen")).constData(), 0755), 0);
    XlsxSpreadsheet chosen = XlsxSpreadsheet::atFile(folder.file("eigen/liste.xlsx"), opener);
    (void)SpreadsheetExport::transfer(chosen, {"Name"}, {{"Anna"}}, "Adressbuch", SpreadsheetExport::Show::No,
                                      ignoreStatus);
    EXPECT_EQ(chosen.path(), folder.file("eigen/liste.xlsx"));
    // For a chosen file the export changes only the file's mode, never the folder's.
    EXPECT_EQ(modeOf(folder.file("eigen")), 0755u);
    EXPECT_EQ(modeOf(folder.file("eigen/liste.xlsx")), 0600u);
    EXPECT_EQ(cellText(readWorkbook(chosen.path()), "A2"), "Anna");
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST(XlsxSpreadsheet, OnlyTheNewestOwnWorkbooksStayInTheFolder)
{
    TempDataDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.file("cache")));
    // The digits of these names sort by time, and n fills the last two, so a larger n is a newer
    // workbook.
    const auto old = [](int n) {
        return QStringLiteral("Adressbuch-20200101-0000%1-000.xlsx").arg(n, 2, 10, QChar(u'0'));
    };
    // Three more old workbooks than are kept, so at least three of them have to go.
    const int oldCount = XlsxSpreadsheet::kKeptWorkbooks + 3;
    for (int n = 0; n < oldCount; ++n)
        folder.write("cache/" + old(n), "alt");
    // The oldest is open in LibreOffice, which marks it with a lock file.
    folder.write("cache/.~lock." + old(0) + "#", "lock");

    // Each name differs from an own workbook's name (other suffix, lowercase start, short stamp,
    // no stamp), so the clean-up must leave them untouched.
    const QStringList foreign = {"Adressbuch-alt.xlsx", "Adressbuch-20190101-000000-000.xlsx.bak", "notizen.txt",
                                 "Adressbuch-2019.xlsx", "adressbuch-20190101-000000-000.xlsx"};
    for (const QString& name : foreign)
        folder.write("cache/" + name, "fremd");
    // A directory whose name matches the workbook pattern must not be removed either.
    ASSERT_TRUE(QDir().mkpath(folder.file("cache/Adressbuch-20190101-000000-001.xlsx")));

    RecordingOpener opener;
    XlsxSpreadsheet sheet(folder.file("cache"), opener);
    (void)SpreadsheetExport::transfer(sheet, {"Name"}, {{"Anna"}}, "Adressbuch", SpreadsheetExport::Show::Yes,
                                      ignoreStatus);
    EXPECT_TRUE(QFileInfo::exists(sheet.path()));
    // The new one and the newest older ones make up the kept number.
    for (int n = 0; n < oldCount; ++n) {
        // With K kept, the new workbook plus the K - 1 newest old ones stay: n >= (K + 3) - (K -
        // 1) = 4, so n = 1, 2 and 3 go, while n = 0 stays because its lock file marks it as open.
        const bool kept = n >= oldCount - (XlsxSpreadsheet::kKeptWorkbooks - 1) || n == 0;
        EXPECT_EQ(folder.exists("cache/" + old(n)), kept) << old(n).toStdString();
    }
    EXPECT_TRUE(folder.exists("cache/.~lock." + old(0) + "#"));
    for (const QString& name : foreign)
        EXPECT_EQ(folder.read("cache/" + name), "fremd") << name.toStdString();
    EXPECT_TRUE(QFileInfo(folder.file("cache/Adressbuch-20190101-000000-001.xlsx")).isDir());

    // Workbooks from a clock that was ahead at the time have newer names than the export: the new
    // workbook still stays, and the oldest of them goes.
    ASSERT_TRUE(QDir().mkpath(folder.file("vor")));
    // These names sort after the name the export generates now, so the new workbook is not the
    // newest by name.
    const auto ahead = [](int n) {
        return QStringLiteral("Adressbuch-29991231-2359%1-000.xlsx").arg(n, 2, 10, QChar(u'0'));
    };
    // K such workbooks plus the new one make K + 1, so exactly one must go; it is ahead(0), not
    // the new workbook.
    for (int n = 0; n < XlsxSpreadsheet::kKeptWorkbooks; ++n)
        folder.write("vor/" + ahead(n), "alt");
    XlsxSpreadsheet afterClockChange(folder.file("vor"), opener);
    (void)SpreadsheetExport::transfer(afterClockChange, {"Name"}, {{"Anna"}}, "Adressbuch",
                                      SpreadsheetExport::Show::Yes, ignoreStatus);
    EXPECT_TRUE(QFileInfo::exists(afterClockChange.path()));
    // The opener is shared with the earlier transfer, so the last opened entry is the one for this
    // export.
    EXPECT_EQ(opener.opened.last().toLocalFile(), afterClockChange.path());
    EXPECT_FALSE(folder.exists("vor/" + ahead(0)));
    for (int n = 1; n < XlsxSpreadsheet::kKeptWorkbooks; ++n)
        EXPECT_TRUE(folder.exists("vor/" + ahead(n))) << ahead(n).toStdString();

    // A workbook written to a chosen file tidies nothing in its folder.
    XlsxSpreadsheet chosen = XlsxSpreadsheet::atFile(folder.file("cache/gewaehlt.xlsx"), opener);
    // Snapshot taken before the export; afterwards the folder must hold exactly these files plus
    // the chosen one, so nothing was deleted.
    QStringList expected = QDir(folder.file("cache")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    (void)SpreadsheetExport::transfer(chosen, {"Name"}, {{"Anna"}}, "Adressbuch", SpreadsheetExport::Show::No,
                                      ignoreStatus);
    expected.append("gewaehlt.xlsx");
    expected.sort();
    QStringList after = QDir(folder.file("cache")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    after.sort();
    EXPECT_EQ(after, expected);
}

TEST(XlsxSpreadsheet, AWorkbookThatCannotBeWrittenIsAFailureWithItsReason)
{
    TempDataDir folder;
    RecordingOpener opener;
    // Returns the message of the SpreadsheetError the transfer throws, or an empty string if it
    // does not throw.
    const auto failure = [&](XlsxSpreadsheet& sheet, const QList<QStringList>& rows) -> QString {
        try {
            (void)SpreadsheetExport::transfer(sheet, {"Name"}, rows, "Adressbuch", SpreadsheetExport::Show::Yes,
                                              ignoreStatus);
        } catch (const SpreadsheetError& error) {
            return QString::fromStdString(error.what());
        }
        return {};
    };

    // The parent folder of the chosen file does not exist; the message must name both the path and
    // that reason.
    XlsxSpreadsheet missing = XlsxSpreadsheet::atFile(folder.file("fehlt/liste.xlsx"), opener);
    const QString noFolder = failure(missing, {{"Anna"}});
    EXPECT_TRUE(noFolder.contains(folder.file("fehlt/liste.xlsx"))) << noFolder.toStdString();
    EXPECT_TRUE(noFolder.contains("Der Ordner existiert nicht")) << noFolder.toStdString();

    folder.write("datei", "keine Mappe");
    // The given folder path is a regular file; the message names it and the file's content stays
    // unchanged.
    XlsxSpreadsheet notAFolder(folder.file("datei"), opener);
    const QString notADirectory = failure(notAFolder, {{"Anna"}});
    EXPECT_TRUE(notADirectory.contains(folder.file("datei"))) << notADirectory.toStdString();
    EXPECT_EQ(folder.read("datei"), "keine Mappe");

    // A disk that takes only a few bytes: the library's own writing fails, and the failure is told.
    ASSERT_TRUE(QDir().mkpath(folder.file("voll")));
    XlsxSpreadsheet full = XlsxSpreadsheet::atFile(folder.file("voll/liste.xlsx"), opener);
    QString noSpace;
    {
        // The block limits the size cap to this one transfer; the message is expected to name the
        // file and mention the file size.
        const FileSizeLimit limit(2000);
        noSpace = failure(full, {{QString(20000, u'x')}, {"Berg"}});
    }
    EXPECT_TRUE(noSpace.contains(folder.file("voll/liste.xlsx"))) << noSpace.toStdString();
    EXPECT_TRUE(noSpace.contains("Dateigröße")) << noSpace.toStdString();
    // Neither the workbook nor a scratch or temporary file is left.
    EXPECT_TRUE(QDir(folder.file("voll")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(opener.opened.isEmpty());

    // Formats the library would quietly change are refused.
    XlsxSpreadsheet sheet(folder.file("cache"), opener);
    // The sheet is prepared step by step so that setFont can be called directly.
    sheet.start();
    sheet.addWorkbook();
    sheet.nameFirstSheet("Adressbuch");
    // Arguments are bold, colour and size: sizes 0 and 410, and a colour above 0xFFFFFF, are each
    // refused with SpreadsheetError.
    EXPECT_THROW(sheet.setFont("A1:B1", true, 255, 0), SpreadsheetError);
    EXPECT_THROW(sheet.setFont("A1:B1", true, 255, 410), SpreadsheetError);
    EXPECT_THROW(sheet.setFont("A1:B1", true, 0x1000000, 11), SpreadsheetError);
}

TEST(QtPrinter, PrintsTheLinesAsOneTitledJob)
{
    TempDataDir folder;
    // Given a file path, the printer writes its job as a PDF file there.
    QtPrinter printer(folder.file("druck.pdf"));
    QStringList lines = {"Anna Berg", "Geburtstag: 03.02.1980"};
    // 150 extra lines make 152 in all, enough for the page count check below.
    for (int i = 0; i < 150; ++i)
        lines.append(QStringLiteral("Zeile %1").arg(i));
    QString error;
    ASSERT_TRUE(printer.print(lines, QStringLiteral("Adressbuch-Datensatz"), &error)) << error.toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {"-layout", folder.file("druck.pdf"), "-"});
    EXPECT_TRUE(text.contains("Anna Berg"));
    EXPECT_TRUE(text.contains("Geburtstag: 03.02.1980"));
    EXPECT_TRUE(text.contains("Zeile 149"));
    const QString info = run(QStringLiteral("pdfinfo"), {folder.file("druck.pdf")});
    EXPECT_TRUE(info.contains("Adressbuch-Datensatz")) << info.toStdString();
    // 152 lines in 8 point need more than one page.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+[2-9]"))) << info.toStdString();

    // Printing into a folder that does not exist reports failure through a false return.
    QtPrinter nowhere(folder.file("fehlt/druck.pdf"));
    EXPECT_FALSE(nowhere.print(lines, QStringLiteral("Adressbuch-Datensatz"), &error));
}
