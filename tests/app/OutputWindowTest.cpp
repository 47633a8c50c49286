/*
 * Tests the output commands behind the menus and buttons: text, print, web page, workbook, mail
 * CSV and vCard export, and CSV and vCard import. OutputFixture writes two records before each
 * test. Anna Berg has a city, a private address and a birthday; Carl Dorn has only a business
 * address. Tests trigger actions or buttons, or call the OutputCommands methods through output().
 * The harness's prompts, opener and printer fakes script and record dialogs, opened files and
 * print jobs. Prompts must be scripted before the call that shows them. After success, failure or
 * cancel, each test checks the file written, the status line and that the commands are open again.
 */
#include "app/OutputCommands.h"
#include "app/RecordEditorPanel.h"
#include "config/ConfigFile.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"
#include "support/DatabaseLine.h"
#include "support/MainWindowHarness.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

struct OutputFixture : MainWindowHarness
{
    OutputFixture()
    {
        // Switching the automatic birthday check off keeps its dialog out of every test here.
        config("Geburtstags-Check", "AutostartCheck", "0");
        data.write(
            "daten.kx",
            databaseLine("Berg", "Anna",
                         {{Field::Wohnort, "Ulm"}, {Field::PeMail, "anna@x.de"}, {Field::Geburtstag, "1980-02-03"}}) +
                databaseLine("Dorn", "Carl", {{Field::GeMail, "carl@firma.de"}}));
    }
    // As in the main window tests, a failed start is recorded but the window is still returned.
    MainWindow& started()
    {
        EXPECT_EQ(start(), MainWindow::StartupResult::Running);
        return *window;
    }
};

} // namespace

// The record text export opens its file through the opener and reports the path on the status
// line.
TEST_F(OutputFixture, TextExportsWriteTheBlocksAndOpenTheFile)
{
    MainWindow& w = started();
    // The record export takes the editors as shown, a name being typed included.
    static_cast<QLineEdit*>(w.editorPanel().editor(Field::Strasse))->setText("Neue Str. 5");
    w.findChild<QAction*>("DatensatzExportTextdatei1")->trigger();
    // The stored birthday 1980-02-03 is written as 03.02.1980, and the street comes from the
    // editor although it was never stored.
    EXPECT_EQ(data.read("export-datensatz.txt"),
              cp1252("Anna Berg\r\nNeue Str. 5\r\nUlm\r\nE-Mail (privat): anna@x.de\r\nGeburtstag: 03.02.1980\r\n"));
    EXPECT_EQ(w.statusText(), "Datensatz erfolgreich nach " + data.file("export-datensatz.txt") + " gespeichert!");
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.last().toLocalFile(), data.file("export-datensatz.txt"));

    // Answering no exports only address data: Anna gives name and city, Carl only his name, and
    // each block ends with an empty line.
    prompts.expectQuestion("Sollen alle Informationen exportiert werden (wenn \"Nein\" dann werden nur die "
                           "Adressdaten exportiert)?",
                           false);
    w.findChild<QPushButton*>("ButtonListeSpeichern")->click();
    // The list export takes the list: the street typed above was never stored.
    EXPECT_EQ(data.read("export-datensaetze.txt"), cp1252("Anna Berg\r\nUlm\r\n\r\nCarl Dorn\r\n\r\n"));
    EXPECT_TRUE(w.commandsOpen());

    // Answering yes adds every field, so Carl's business address appears. A failing opener gives a
    // message, but the file is still written.
    prompts.expectQuestion("Sollen alle Informationen", true);
    opener.succeed = false;
    prompts.expectMessage("Fehler beim Anzeigen der Textdatei!");
    w.output().saveListAsText();
    EXPECT_TRUE(data.read("export-datensaetze.txt").contains("E-Mail (gesch.): carl@firma.de\r\n\r\n"));

    // An export that cannot be written says so and leaves no half file.
    ASSERT_TRUE(QDir().mkpath(data.file("export-datensatz.txt.d")));
    config("Dateien", "Datei5", "export-datensatz.txt.d");
    // Datei5 is read when a window is built, hence the fresh window.
    window.reset();
    MainWindow& again = started();
    again.output().saveRecordAsText();
    EXPECT_EQ(again.statusText(), QStringLiteral("Abbruch beim Export des Datensatzes!"));
    EXPECT_TRUE(again.commandsOpen());
}

// Each printout is one job. The record printout formats the birthday as a date; the list printout
// keeps the stored form.
TEST_F(OutputFixture, PrintoutsAreOneTitledJobWithTheirOwnDateForm)
{
    MainWindow& w = started();
    w.findChild<QAction*>("DatensatzDrucken1")->trigger();
    w.findChild<QAction*>("DatensatzlisteDrucken1")->trigger();
    ASSERT_EQ(printer.jobs.size(), 2);
    EXPECT_EQ(printer.jobs[0].title, QStringLiteral("Adressbuch-Datensatz"));
    EXPECT_TRUE(printer.jobs[0].lines.contains("Geburtstag: 03.02.1980"));
    EXPECT_TRUE(printer.jobs[1].lines.contains("Geburtstag: 1980-02-03"));
    EXPECT_EQ(printer.jobs[1].lines.last(), QString()); // an empty line after each record
    EXPECT_EQ(w.statusText(), QStringLiteral("Datensätze erfolgreich ausgedruckt!"));

    // A failing printer gives an abort line on the status bar for each printout, and the commands
    // still reopen.
    printer.succeed = false;
    w.output().printRecord();
    EXPECT_EQ(w.statusText(), QStringLiteral("Abbruch beim Drucken des Datensatzes!"));
    w.output().printList();
    EXPECT_EQ(w.statusText(), QStringLiteral("Abbruch beim Drucken der Datensätze!"));
    EXPECT_TRUE(w.commandsOpen());

    // With no row selected, printing a record only asks for a selection.
    w.listView().clearSelection();
    prompts.expectMessage("Bitte wählen Sie zuerst einen Datensatz aus der Liste unten aus!");
    w.output().printRecord();
}

// The web page is written with CRLF line ends and the workbook as .xlsx; both are opened, so the
// opener records two files.
TEST_F(OutputFixture, WebPageAndWorkbookAreWrittenAndOpened)
{
    MainWindow& w = started();
    w.findChild<QPushButton*>("ButtonWebdateiErstellen")->click();
    const QByteArray page = data.read("export-datensaetze.htm");
    EXPECT_TRUE(page.startsWith("<html>\r\n<head>\r\n"));
    EXPECT_TRUE(page.contains("size=\"2\">Carl</font></td>\r\n"));
    EXPECT_EQ(w.statusText(), QStringLiteral("Datensätze erfolgreich in Webdatei exportiert!"));

    w.findChild<QPushButton*>("ButtonExcelExport")->click();
    EXPECT_EQ(w.statusText(), QStringLiteral("Datensätze erfolgreich nach Excel exportiert!"));
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_TRUE(opener.opened.last().toLocalFile().endsWith(".xlsx"));
    EXPECT_TRUE(QFileInfo(opener.opened.last().toLocalFile()).size() > 0);

    // With the opener failing, the web page reports a display error, and after the workbook export
    // the status line shows the abort line.
    opener.succeed = false;
    prompts.expectMessage("Fehler beim Anzeigen der Webdatei!");
    w.output().exportWebPage();
    w.output().exportSpreadsheet();
    EXPECT_EQ(w.statusText(), QStringLiteral("Abbruch beim Export der Datensätze!"));
    EXPECT_TRUE(w.commandsOpen());
}

// 40000 characters exceed the 32,767 a workbook cell can hold, and a NUL in Carl's city cannot be
// stored either. Both cells are cut, and the workbook is still written and opened.
TEST_F(OutputFixture, AWorkbookHeldOnlyInPartIsNoSuccessAndOneNotWrittenAFailure)
{
    data.write("daten.kx", databaseLine("Berg", "Anna", {{Field::Sonstiges, QString(40000, u'n')}}) +
                               databaseLine("Dorn", "Carl", {{Field::Wohnort, QStringLiteral("Ul") + QChar(0) + "m"}}));
    MainWindow& w = started();
    w.findChild<QPushButton*>("ButtonExcelExport")->click();
    EXPECT_EQ(w.statusText(), QStringLiteral("Datensätze nach Excel exportiert, aber 2 Zellen gekürzt (mehr als 32.767 "
                                             "Zeichen oder Nullzeichen)!"));
    // Header in row 1, Anna in row 2, Carl in row 3.
    EXPECT_EQ(w.findChild<QLabel*>("StatusBar1")->toolTip(),
              "Gekürzte Zellen: " + XlsxSpreadsheet::columnLetters(Field::Sonstiges) + "2, " +
                  XlsxSpreadsheet::columnLetters(Field::Wohnort) + "3");
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(QFileInfo(opener.opened.last().toLocalFile()).size() > 0);
    EXPECT_TRUE(w.commandsOpen());

    // Where the workbook folder should be lies a file: nothing is written, and the line says so.
    const QString folder = QDir(workbooks.path()).absolutePath();
    // The workbook folder is replaced by a plain file of the same name, so the export cannot write
    // anything.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The guard puts the folder back when the test ends, whatever happened before.
    const auto restore = qScopeGuard([&] {
        QFile::remove(folder);
        QDir().mkpath(folder);
    });
    w.output().exportSpreadsheet();
    EXPECT_EQ(w.statusText(), QStringLiteral("Abbruch beim Export der Datensätze!"));
    EXPECT_TRUE(w.findChild<QLabel*>("StatusBar1")->toolTip().contains(folder));
    // No second file is opened, and the tooltip names the folder that could not be used.
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(w.commandsOpen());
}

// The mail CSV uses ';', a header line and CRLF; Carl's business address gets "(gesch)" after his
// first name, and exporting leaves the list unchanged.
TEST_F(OutputFixture, MailCsvGoesOutAndComesBackAsNewRecords)
{
    MainWindow& w = started();
    w.findChild<QAction*>("ExportCSVMail1")->trigger();
    EXPECT_EQ(
        data.read("mail-datensaetze.csv"),
        QByteArray("Vorname;Nachname;E-Mail-Adresse\r\nAnna;Berg;anna@x.de\r\nCarl (gesch);Dorn;carl@firma.de\r\n"));
    EXPECT_FALSE(w.listChanged());

    // A UTF-8 file from a current mail program, umlauts included; one line the database cannot hold.
    data.write("kontakte.csv",
               QStringLiteral("\xEF\xBB\xBFVorname;Nachname;E-Mail\nJörg;Öhler;j@o.de\nŁukasz;W;l@w.pl\n"
                              "Zoe;Zander;z@z.de\n")
                   .toUtf8());
    // The import asks first, then for a file; the file's defaultSuffix is csv.
    prompts.expectQuestion("Mit dieser Importfunktion können Datensätze", true);
    prompts.expectFileChoice(data.file("kontakte.csv"));
    prompts.expectMessage("Zeile 3, Feld Vorname: \"Ł\" kann nicht gespeichert werden");
    prompts.expectMessage("Der Import ist abgeschlossen.");
    w.findChild<QAction*>("ImportCSVMail1")->trigger();
    EXPECT_EQ(prompts.lastFilter.defaultSuffix, QStringLiteral("csv"));
    EXPECT_EQ(w.recordList().rowCount(), 4);
    EXPECT_TRUE(w.listChanged());
    EXPECT_EQ(w.statusText(), QStringLiteral("Import wurde durchgeführt."));
    const int row = w.selectedRow();
    ASSERT_GE(row, 0);
    // The last imported record is the one selected afterwards.
    EXPECT_EQ(w.recordList().record(row).field(Field::NachnameFirma), QStringLiteral("Zander")); // the last one
    int oehler = -1;
    for (int r = 0; r < w.recordList().rowCount(); ++r)
        if (w.recordList().record(r).field(Field::Vorname) == QStringLiteral("Jörg"))
            oehler = r;
    ASSERT_GE(oehler, 0);
    EXPECT_EQ(w.recordList().record(oehler).field(Field::PeMail), QStringLiteral("j@o.de"));
    EXPECT_EQ(w.findChild<QLabel*>("LabelAnzahlDS")->text(), QStringLiteral("Anzahl: 4"));

    // A missing file is reported, and the import still ends with its closing message.
    prompts.expectQuestion("Mit dieser Importfunktion", true);
    prompts.expectFileChoice(data.file("fehlt.csv"));
    prompts.expectMessage("Import-Datei existiert nicht.");
    prompts.expectMessage("Der Import ist abgeschlossen.");
    w.output().importMailCsv();

    // Declining the first question ends the import before any file is chosen, and the list stays
    // at four rows.
    prompts.expectQuestion("Mit dieser Importfunktion", false);
    w.output().importMailCsv();
    EXPECT_EQ(w.recordList().rowCount(), 4);
    EXPECT_TRUE(w.commandsOpen());
}

// The database here uses ';', so a stored field may hold '|' next to a quote but not a quote
// together with ';'.
TEST_F(OutputFixture, MailCsvLinesTheDatabaseLineCannotGiveBackAreLeftOutAndNamed)
{
    // With ";" as the database's separator, a name may hold "|" beside a quote but not ";".
    config("Trennzeichen", "Trennzeichen1", ";");
    // "Berg;Anna" and 28 more ';' make 30 fields, as line() does with '|'.
    data.write("daten.kx", "Berg;Anna" + QByteArray(28, ';') + "\r\n");
    MainWindow& w = started();
    // The CSV field "Bauer; S""x" decodes to Bauer; S"x, which holds both a quote and the
    // separator, so that line is rejected and named.
    data.write("kontakte.csv", cp1252("Vorname;Nachname;E-Mail\r\nEva;Sonne \"Bio\" | Markt;e@x.de\r\n"
                                      "Udo;\"Bauer; S\"\"x\";u@x.de\r\n"));
    prompts.expectQuestion("Mit dieser Importfunktion", true);
    prompts.expectFileChoice(data.file("kontakte.csv"));
    prompts.expectMessage("Diese Zeilen wurden nicht importiert, weil die Datenbank-Datei sie nicht speichern kann:\n"
                          "Zeile 3, Feld Nachname: Anführungszeichen (\") zusammen mit dem Trennzeichen (;) in "
                          "\"Bauer; S\"x\" kann nicht gespeichert werden");
    prompts.expectMessage("Der Import ist abgeschlossen.");
    w.output().importMailCsv();
    ASSERT_EQ(w.recordList().rowCount(), 2);
    EXPECT_EQ(w.recordList().record(1).field(Field::NachnameFirma), QStringLiteral("Sonne \"Bio\" | Markt"));
    // What was imported can be saved in the ';' format.
    EXPECT_TRUE(w.saveList());
}

// vCard exports go to a chosen file and are never opened; imports add records after asking only
// for the file.
TEST_F(OutputFixture, VCardsGoOutToAChosenFileAndComeBackAsNewRecords)
{
    MainWindow& w = started();
    // The record as the editors show it, under its name; the list under "Adressen.vcf"; nothing opened.
    static_cast<QLineEdit*>(w.editorPanel().editor(Field::Strasse))->setText("Neue Str. 5");
    prompts.expectFileChoice(data.file("anna.vcf"));
    w.findChild<QAction*>("DatensatzExportVCard1")->trigger();
    // The suggested file is the record's name in the data folder, and the chosen file must use the
    // vcf suffix.
    EXPECT_EQ(prompts.lastSuggestion, data.file("Anna Berg.vcf"));
    EXPECT_EQ(prompts.lastFilter.defaultSuffix, QStringLiteral("vcf"));
    const QByteArray anna = data.read("anna.vcf");
    EXPECT_TRUE(anna.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n")) << anna.toStdString();
    // The record card takes the street from the editor, the private address as home, and the
    // birthday in basic form 19800203.
    EXPECT_TRUE(
        anna.contains("\r\nADR;TYPE=home:;;Neue Str. 5;Ulm;;;\r\nEMAIL;TYPE=home:anna@x.de\r\nBDAY:19800203\r\n"))
        << anna.toStdString();
    EXPECT_EQ(anna.count("BEGIN:VCARD"), 1);
    EXPECT_EQ(w.statusText(), "Datensatz erfolgreich nach " + data.file("anna.vcf") + " exportiert!");

    prompts.expectFileChoice(data.file("alle.vcf"));
    w.findChild<QAction*>("ExportVCard1")->trigger();
    EXPECT_EQ(prompts.lastSuggestion, data.file("Adressen.vcf"));
    const QByteArray all = data.read("alle.vcf");
    EXPECT_EQ(all.count("BEGIN:VCARD"), 2);
    // The list export uses the stored records, so Anna's street is empty here, and Carl's business
    // address is typed work.
    EXPECT_TRUE(all.contains("\r\nFN:Anna Berg\r\nADR;TYPE=home:;;;Ulm;;;\r\n")) << all.toStdString(); // the list
    EXPECT_TRUE(all.contains("\r\nFN:Carl Dorn\r\nEMAIL;TYPE=work:carl@firma.de\r\n"));
    EXPECT_EQ(w.statusText(), "Datensätze erfolgreich nach " + data.file("alle.vcf") + " exportiert!");
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(w.listChanged());

    // An empty file choice counts as cancelling: nothing is written and the commands reopen.
    prompts.expectFileChoice(QString()); // cancelled: nothing written, the lock open again
    w.findChild<QAction*>("ExportVCard1")->trigger();
    EXPECT_TRUE(w.commandsOpen());

    // A file in a folder that does not exist cannot be written, and the status line shows the
    // abort line.
    prompts.expectFileChoice(data.file("fehlt/x.vcf"));
    w.findChild<QAction*>("ExportVCard1")->trigger();
    EXPECT_EQ(w.statusText(), QStringLiteral("Abbruch beim Export der Datensätze!"));

    // A phone's file: a second mobile number has no field, a pizza no Windows-1252 byte.
    data.write("telefon.vcf", QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Öhler;Jörg;;;\r\nTEL;TYPE=CELL:0171 1\r\n"
                                             "TEL;TYPE=CELL:0171 2\r\nNOTE:Zeile 1\\nZeile 2\r\nEND:VCARD\r\n"
                                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Pizza;Paul;;;\r\nNOTE:🍕\r\nEND:VCARD\r\n"
                                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zander;Zoe;;;\r\nEND:VCARD\r\n")
                                  .toUtf8());
    prompts.expectFileChoice(data.file("telefon.vcf"));
    // The card number counts from 1, so the pizza card is card 2; it is left out, and two records
    // are added.
    prompts.expectMessage("Karte 2 (Paul Pizza), NOTE: \"🍕\" kann nicht gespeichert werden");
    // The second mobile number has no field of its own, so it goes into Sonstiges, and the summary
    // names the card and the kind of entry.
    prompts.expectMessage("Der Import ist abgeschlossen.\n\nEs wurden 2 Datensätze hinzugefügt.\n\nIn das Feld "
                          "\"Sonstiges\" übernommen, weil es dafür kein eigenes Feld gibt:\nJörg Öhler: Mobil");
    w.findChild<QAction*>("ImportVCard1")->trigger();
    EXPECT_EQ(prompts.lastFilter.defaultSuffix, QStringLiteral("vcf"));
    EXPECT_EQ(w.recordList().rowCount(), 4);
    EXPECT_TRUE(w.listChanged());
    EXPECT_EQ(w.statusText(), QStringLiteral("Import wurde durchgeführt."));
    ASSERT_GE(w.selectedRow(), 0);
    EXPECT_EQ(w.recordList().record(w.selectedRow()).field(Field::NachnameFirma), QStringLiteral("Zander"));
    EXPECT_EQ(w.findChild<QLabel*>("LabelAnzahlDS")->text(), QStringLiteral("Anzahl: 4"));

    // Saved, the note keeps its line break as "|", quoted because "|" separates the fields.
    w.findChild<QPushButton*>("ButtonDatensatzAendern")->click();
    // The note's line break is stored as '|', and the field is quoted because '|' also separates
    // the fields.
    EXPECT_TRUE(
        data.read("daten.kx").contains(cp1252("\r\nÖhler|Jörg|||||0171 1||||||||\"Zeile 1|Zeile 2|Mobil: 0171 2\"|")))
        << data.read("daten.kx").toStdString();

    // A missing file and a cancelled choice both leave the list at four rows and the commands
    // open.
    prompts.expectFileChoice(data.file("fehlt.vcf"));
    prompts.expectMessage("Import-Datei existiert nicht.");
    prompts.expectMessage("Der Import ist abgeschlossen.");
    w.output().importVCards();
    prompts.expectFileChoice(QString());
    w.output().importVCards();
    EXPECT_EQ(w.recordList().rowCount(), 4);
    EXPECT_TRUE(w.commandsOpen());

    // A card cut off by the next one is taken, and the summary names it.
    data.write("offen.vcf", "BEGIN:VCARD\r\nN:Offen;Otto;;;\r\nBEGIN:VCARD\r\nN:Zu;Zora;;;\r\nEND:VCARD\r\n");
    prompts.expectFileChoice(data.file("offen.vcf"));
    prompts.expectMessage("Der Import ist abgeschlossen.\n\nEs wurden 2 Datensätze hinzugefügt.\n\nDiese Karten enden "
                          "ohne END:VCARD und wurden übernommen, soweit sie reichen:\nKarte 1 (Otto Offen) endet ohne "
                          "END:VCARD");
    w.output().importVCards();
    EXPECT_EQ(w.recordList().rowCount(), 6);
}

// All output switches are off at once; each name must resolve to a hidden action or button, and a
// name that resolves to neither is a failure.
TEST_F(OutputFixture, FeatureSwitchesHideTheOutputCommands)
{
    const QList<std::pair<QString, QStringList>> switches = {
        {"DatensatzExportTXT", {"DatensatzExportTextdatei1"}},
        {"DatensatzDrucken", {"DatensatzDrucken1"}},
        {"DatensatzlisteDrucken", {"DatensatzlisteDrucken1"}},
        {"DatensatzlisteExportTXT", {"DatensatzlisteExportTextdatei1", "ButtonListeSpeichern"}},
        {"DatensatzlisteExportXLS", {"ExportierennachExcel1", "ButtonExcelExport"}},
        {"DatensatzlisteExportHTM", {"Webdateierstellen1", "ButtonWebdateiErstellen"}},
        {"DatensatzlisteExportCSV", {"ExportCSVMail1"}},
        {"DatensatzlisteImportCSV", {"ImportCSVMail1"}},
    };
    for (const auto& [key, _] : switches)
        config("Funktionsaktivierung", key, "0");
    MainWindow& w = started();
    for (const auto& [key, names] : switches) {
        for (const QString& name : names) {
            if (auto* action = w.findChild<QAction*>(name))
                EXPECT_FALSE(action->isVisible()) << name.toStdString();
            else if (auto* button = w.findChild<QPushButton*>(name))
                EXPECT_TRUE(button->isHidden()) << name.toStdString();
            else
                ADD_FAILURE() << "no control " << name.toStdString();
        }
    }
}
