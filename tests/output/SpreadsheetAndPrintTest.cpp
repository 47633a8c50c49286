#include "output/SpreadsheetExport.h"
#include "platform/QtPrinter.h"
#include "platform/XlsxSpreadsheet.h"
#include "support/QtPrinters.h"
#include "support/RecordingOpener.h"
#include "support/TempDataDir.h"
#include "support/WorkbookReader.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

void ignoreStatus(const QString&) {}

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
    XlsxSpreadsheet sheet(folder.file("cache"), opener);
    QStringList status;
    SpreadsheetExport::transfer(sheet, {"Nachname/Firma", "Vorname", "Geburtstag"},
                                {{"Müller & Söhne GmbH und Co. KG", "Jörg", "1980-02-03"}, {"Berg"}},
                                QStringLiteral("Adressbuch"), SpreadsheetExport::Show::Yes,
                                [&](const QString& text) { status.append(text); });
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
    EXPECT_GE(widths["1"].toDouble(), QStringLiteral("Müller & Söhne GmbH und Co. KG").size());
    EXPECT_LT(widths["2"].toDouble(), widths["1"].toDouble());

    // Without a program for the file the export fails.
    opener.succeed = false;
    EXPECT_THROW(
        SpreadsheetExport::transfer(sheet, {"A"}, {}, "Adressbuch", SpreadsheetExport::Show::Yes, ignoreStatus),
        SpreadsheetError);
    EXPECT_THROW(SpreadsheetExport::transfer(sheet, {"A"}, {}, "Ad/ress", SpreadsheetExport::Show::Yes, ignoreStatus),
                 SpreadsheetError);

    // Not shown, it is never handed to a program; asked to, it goes to a file of the user's choice.
    XlsxSpreadsheet chosen = XlsxSpreadsheet::atFile(folder.file("liste.xlsx"), opener);
    opener.opened.clear();
    EXPECT_NO_THROW(SpreadsheetExport::transfer(chosen, {"A"}, {{"Anna"}}, "Adressbuch", SpreadsheetExport::Show::No,
                                                ignoreStatus));
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(chosen.path(), folder.file("liste.xlsx"));
    EXPECT_EQ(cellText(readWorkbook(chosen.path()), "A2"), "Anna");
}

TEST(QtPrinter, PrintsTheLinesAsOneTitledJob)
{
    TempDataDir folder;
    QtPrinter printer(folder.file("druck.pdf"));
    QStringList lines = {"Anna Berg", "Geburtstag: 03.02.1980"};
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

    QtPrinter nowhere(folder.file("fehlt/druck.pdf"));
    EXPECT_FALSE(nowhere.print(lines, QStringLiteral("Adressbuch-Datensatz"), &error));
}
