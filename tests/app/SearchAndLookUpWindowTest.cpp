/*
 * Drives the main window through a fixture that writes configuration entries and a four-row
 * database before each start, then exercises the search dialog, the web look-ups, link handling,
 * the help menu and the clipboard copies. Each test scripts its dialogs and prompts with
 * dialogs.expect and prompts.expect… before it clicks the button or triggers the action that shows
 * them, because the scripted callback runs only once the dialog with that object name appears.
 * Whatever the program would open, a page or a file, is checked through the URLs collected in
 * opener.opened.
 */
#include "app/ClipboardCommands.h"
#include "app/HelpCommands.h"
#include "app/RecordEditorPanel.h"
#include "app/SearchCommands.h"
#include "app/WebLookUpCommands.h"
#include "config/ConfigFile.h"
#include "dialogs/SearchDialog.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"
#include "support/DatabaseLine.h"
#include "support/MainWindowHarness.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

struct ReachFixture : MainWindowHarness
{
    ReachFixture()
    {
        dialogs.tolerate({});
        config("Geburtstags-Check", "AutostartCheck", "0");
        // Look-up templates: each bracketed name is filled from the selected record, so for row 0
        // the map gives its town then its street, in template order; [strasse] is filled although
        // its case differs from the other names.
        config("Sonstiges", "URLKarte", "http://karte.example.org/maps?q=[Ort] [strasse]");
        config("Sonstiges", "URLWetter", "http://wetter.example.org/?PLZ=[PLZ]&PLZN=[Ort]");
        config("Sonstiges", "URLTelefonbuchStandardSuche", "http://tel.example.org/?kw=[Name]&ci=[Ort]");
        config("Sonstiges", "URLTelefonbuchRueckwaertsSuche", "http://tel.example.org/?ph=[Tel]");
        // Rows keep this order in the list: row 0 fills most fields, with field 25 given by
        // number; row 1 has only a name with & and umlauts plus a business mail; rows 2 and 3 are
        // identical, so a search can return two equal records.
        data.write("daten.kx", databaseLine("Muster", "Anna",
                                            {{Field::Strasse, "Hauptstr. 1"},
                                             {Field::PLZ, "83646"},
                                             {Field::Wohnort, "Bad Tölz"},
                                             {Field::PTelefon, "0711 123456"},
                                             {Field::PeMail, "anna@x.de"},
                                             {Field::Geburtstag, "1985-03-07"},
                                             {25, "Verein"}}) +
                                   databaseLine("Müller & Söhne", "", {{Field::GeMail, "info@m.de"}}) +
                                   databaseLine("Zwilling", "Zoe", {{Field::Sonstiges, "gleich"}}) +
                                   databaseLine("Zwilling", "Zoe", {{Field::Sonstiges, "gleich"}}));
    }
    // EXPECT_EQ records a failed start without leaving the test, and every test reaches its window
    // through here.
    MainWindow& started()
    {
        EXPECT_EQ(start(), MainWindow::StartupResult::Running);
        return *window;
    }
    void select(int row) { window->selectRow(row); }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
    // Sets the filter text and clicks the filter button, the mouse route; the keyboard test
    // presses Return in the edit instead.
    static void search(QDialog& d, const QString& text)
    {
        d.findChild<QLineEdit*>("LabeledEditSucheFilter")->setText(text);
        d.findChild<QPushButton*>("ButtonSucheFilterSetzen")->click();
    }
};

} // namespace

TEST_F(ReachFixture, SearchFindsAndHandsTheChoiceBack)
{
    // Hidden columns count from one: 3 and 5 zero the widths of sections 2 and 4 while section 3
    // keeps 120; 0, 31 and abc must only not stop the dialog from opening.
    config("Sonstiges", "AusgeblendeteSpaltenImSuchergebnis", "3,5,0,31,abc");
    MainWindow& w = started();
    dialogs.expect("TOKBottomDlg4", [&](QDialog& d) {
        auto& dialog = static_cast<SearchDialog&>(d);
        auto* results = d.findChild<QTreeView*>("JvListViewSuche");
        EXPECT_EQ(results->header()->sectionSize(2), 0);
        EXPECT_EQ(results->header()->sectionSize(4), 0);
        EXPECT_EQ(results->header()->sectionSize(3), 120);
        // An empty filter gets this message rather than a search, so the message is scripted
        // before the click.
        prompts.expectMessage("Geben Sie bitte zuerst einen Suchtext ein!");
        search(d, "");
        // Matching ignores case and spans fields: tölz is found in row 0's town and 1985 in its
        // birthday, and no other row holds either, so the count is 1.
        search(d, "tölz 1985");
        EXPECT_EQ(dialog.countText(), QStringLiteral("Anzahl: 1"));
        search(d, "niemand");
        EXPECT_EQ(dialog.countText(), QStringLiteral("Anzahl: 0"));
        // OK with no result chosen is refused with this message, and the dialog stays open for
        // another search.
        prompts.expectMessage("Es wurde kein Suchergebnis ausgewählt!");
        d.findChild<QPushButton*>("ButtonSucheOK")->click();
        EXPECT_TRUE(d.isVisible());
        // GLEICH in capitals still finds the note of both identical rows, giving two results.
        search(d, "zoe GLEICH");
        EXPECT_EQ(dialog.countText(), QStringLiteral("Anzahl: 2"));
        d.findChild<QPushButton*>("ButtonSucheOK")->click(); // the first result, chosen by the search
    });
    w.findChild<QPushButton*>("ButtonSuche")->click();
    // Of two identical records the later one ends up selected.
    EXPECT_EQ(w.selectedRow(), 3);
}

TEST_F(ReachFixture, TheSearchIsWorkedWithTheKeyboard)
{
    MainWindow& w = started();
    // Row 2 is selected first so that the end can tell the row taken over from the old selection.
    select(2);
    AddressRecord second;
    dialogs.expect("TOKBottomDlg4", [&](QDialog& d) {
        auto& dialog = static_cast<SearchDialog&>(d);
        auto* text = d.findChild<QLineEdit*>("LabeledEditSucheFilter");
        auto* results = d.findChild<QTreeView*>("JvListViewSuche");
        QTest::keyClicks(text, QStringLiteral("m"));
        QTest::keyClick(text, Qt::Key_Return); // searches, and takes nothing over
        // Only rows 0 and 1 contain an m; the dialog stays open because Return in the edit
        // searched instead of accepting.
        ASSERT_EQ(dialog.countText(), QStringLiteral("Anzahl: 2"));
        EXPECT_TRUE(d.isVisible());
        // The search selects and makes current its first result, which is why one Down reaches the
        // second.
        EXPECT_EQ(results->selectionModel()->selectedRows(), QModelIndexList({results->model()->index(0, 0)}));
        EXPECT_EQ(results->currentIndex().row(), 0);
        QTest::keyClick(results, Qt::Key_Down); // moves on from the first result
        // Read before Return, because accepting closes the dialog.
        second = dialog.results().record(1);
        QTest::keyClick(results, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    w.findChild<QPushButton*>("ButtonSuche")->click();
    ASSERT_GE(w.selectedRow(), 0);
    // Compared by record, since the result order need not follow the list's row order.
    EXPECT_TRUE(w.recordList().record(w.selectedRow()) == second);
    EXPECT_NE(w.selectedRow(), 2);
}

TEST_F(ReachFixture, EscapeCancelsEveryDialogThatCanBeCancelled)
{
    // Each case names a dialog, the command that opens it and the widget that receives Escape; the
    // search dialog is tried from its edit and from its result list.
    const struct
    {
        const char* dialog;
        const char* command;
        const char* focused; // the control that has the key
    } cases[] = {
        {"TOKBottomDlg4", "Suche1", "LabeledEditSucheFilter"},
        {"TOKBottomDlg4", "Suche1", "JvListViewSuche"},
        {"TOKBottomDlg7", "TelefonbuchSucheInternet1", "LabeledEditSName"},
        {"TOKBottomDlg2", "Info1", "MemoInfo"},
        {"TOKBottomDlg3", "MenuKonfiguration", "LabeledEditSMTPServerName"},
    };
    // A stored server name that the text typed into the configuration dialog must not replace.
    config("Mail-Konfiguration", "SMTP-Server-Name", "smtp.example.org");
    MainWindow& w = started();
    // Row 1 must stay selected through every case, and no case may open a page or a file.
    select(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focused);
        dialogs.expect(c.dialog, [&](QDialog& d) {
            // Only line edits get typed text; in the search dialog a search for the twins also
            // fills the result list, so Escape has to cancel with a result at hand.
            if (auto* text = d.findChild<QLineEdit*>(c.focused)) {
                text->setText(QStringLiteral("getippt"));
                if (QLatin1StringView(c.dialog) == QLatin1StringView("TOKBottomDlg4"))
                    search(d, QStringLiteral("zwilling"));
            }
            QWidget* focused = d.findChild<QWidget*>(c.focused);
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), QDialog::Rejected);
        });
        w.findChild<QAction*>(c.command)->trigger();
        EXPECT_EQ(w.selectedRow(), 1); // the search took nothing over
        EXPECT_TRUE(opener.opened.isEmpty());
    }
    // The configuration's "Abbrechen": what was typed is read back from config.ini.
    EXPECT_EQ(w.mailSettings().smtpServer, QStringLiteral("smtp.example.org"));
}

TEST_F(ReachFixture, TypingIntoTheListStartsTheSearchWhenSwitchedOn)
{
    // With typing-to-search on, a letter key in the list opens the search dialog with that letter
    // as filter text.
    config("Sonstiges", "SucheBeimTippen", "1");
    MainWindow& w = started();
    QString handedOver;
    dialogs.expect("TOKBottomDlg4", [&](QDialog& d) {
        handedOver = d.findChild<QLineEdit*>("LabeledEditSucheFilter")->text();
        // Closed without a search, so the selection is left for the Down check below.
        d.close();
    });
    QTest::keyClick(&w.listView(), Qt::Key_M, Qt::NoModifier);
    EXPECT_EQ(handedOver, QStringLiteral("m"));
    QTest::keyClick(&w.listView(), Qt::Key_Down); // only moves the selection
    // Landing on row 1 shows the cursor started on row 0.
    EXPECT_EQ(w.selectedRow(), 1);

    // The changed option is used by a freshly started window: reset() drops the first one and
    // started() builds another.
    config("Sonstiges", "SucheBeimTippen", "0");
    window.reset();
    MainWindow& off = started();
    QTest::keyClick(&off.listView(), Qt::Key_M, Qt::NoModifier);
    // dialogs.shown counts the dialogs of both windows, so 1 means neither Down nor the M pressed
    // here opened one.
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(ReachFixture, SearchResultsGoToTheSpreadsheet)
{
    MainWindow& w = started();
    dialogs.expect("TOKBottomDlg4", [&](QDialog& d) {
        search(d, "zwilling");
        // The export hands a local .xlsx file to the opener; the dialog is then closed without
        // taking a result.
        d.findChild<QPushButton*>("ButtonSucheExcelExport")->click();
        d.close();
    });
    w.search().openSearchDialog();
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened.first().toLocalFile().endsWith(".xlsx"));
}

TEST_F(ReachFixture, LookUpsFillTheirTemplatesFromTheSelectedRecord)
{
    MainWindow& w = started();
    select(0);
    // Row 0's map fills [Ort] and [strasse], and the weather fills [PLZ] and [Ort], from the same
    // record.
    w.findChild<QToolButton*>("JvImgBtnKarte")->click();
    w.findChild<QAction*>("WetterInternet1")->trigger();
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened[0].toString(), QStringLiteral("http://karte.example.org/maps?q=Bad Tölz Hauptstr. 1"));
    EXPECT_EQ(opener.opened[1].toString(), QStringLiteral("http://wetter.example.org/?PLZ=83646&PLZN=Bad Tölz"));
    EXPECT_EQ(w.statusText(), QStringLiteral("!"));

    select(1);
    dialogs.expect("TOKBottomDlg7", [&](QDialog& d) {
        // The phone book dialog starts with the selected row's name; with an empty first name, the
        // first name field adds nothing.
        EXPECT_EQ(d.findChild<QLineEdit*>("LabeledEditSName")->text(), QStringLiteral("Müller & Söhne"));
        d.findChild<QPushButton*>("ButtonS")->click();
        // The reverse search fills [Tel] from the typed number, not from the record.
        d.findChild<QLineEdit*>("LabeledEditRNummer")->setText("0711123");
        d.findChild<QPushButton*>("ButtonR")->click();
        EXPECT_TRUE(d.isVisible()); // stays open for more searches
        d.findChild<QPushButton*>("OKBtn")->click();
    });
    w.findChild<QToolButton*>("JvImgBtnTelefonbuchSuche")->click();
    ASSERT_EQ(opener.opened.size(), 4);
    // Fully encoded, the & inside the name becomes %26 so it cannot split the query, umlauts
    // become UTF-8 escapes, and the empty town leaves ci= empty.
    EXPECT_EQ(opener.opened[2].toString(QUrl::FullyEncoded),
              QStringLiteral("http://tel.example.org/?kw=M%C3%BCller%20%26%20S%C3%B6hne&ci="));
    EXPECT_EQ(opener.opened[3].toString(), QStringLiteral("http://tel.example.org/?ph=0711123"));

    // With nothing selected, a map look-up only shows this message, so the opened count stays at
    // 4.
    w.listView().clearSelection();
    prompts.expectMessage("Bitte wählen Sie zuerst einen Datensatz aus!");
    w.webLookUps().showMap();
    EXPECT_TRUE(w.commandsOpen());
    EXPECT_EQ(opener.opened.size(), 4);
}

TEST_F(ReachFixture, LinksAreChosenAndOpenedByWhatTheyName)
{
    MainWindow& w = started();
    select(0);
    data.write("brief.txt", "x");
    ASSERT_TRUE(QDir().mkpath(data.file("ordner")));
    // The file dialog is scripted to return brief.txt; choosing it stores the path in row 0's link
    // field and marks the list changed.
    prompts.expectFileChoice(data.file("brief.txt"));
    w.findChild<QToolButton*>("JvImgBtnLinkAuswahl")->click();
    EXPECT_EQ(w.recordList().record(0).field(Field::Link), data.file("brief.txt"));
    EXPECT_TRUE(w.listChanged());

    // Each target is typed into the link editor and opened from there without being saved, so
    // openLink reads the editor.
    auto* link = static_cast<QLineEdit*>(w.editorPanel().editor(Field::Link));
    for (const QString& target : {data.file("brief.txt"), data.file("ordner"), QStringLiteral("WWW.example.org"),
                                  QStringLiteral("https://example.org/seite")}) {
        link->setText(target);
        w.webLookUps().openLink();
    }
    ASSERT_EQ(opener.opened.size(), 4);
    EXPECT_EQ(opener.opened[0].toLocalFile(), data.file("brief.txt"));
    EXPECT_EQ(opener.opened[1].toLocalFile(), data.file("ordner"));
    EXPECT_EQ(opener.opened[2].host(), QStringLiteral("www.example.org"));
    EXPECT_EQ(opener.opened[3].toString(), QStringLiteral("https://example.org/seite"));

    // ftp.example.org is neither an existing path nor opened as a web address, so the user is told
    // to choose an existing file.
    link->setText("ftp.example.org");
    prompts.expectMessage("Definieren Sie zuerst über den Button \"Ändern\" eine existierende Datei!");
    w.webLookUps().openLink();
}

TEST_F(ReachFixture, AChosenFileTheDatabaseCannotStoreIsNotLinked)
{
    MainWindow& w = started();
    select(0);
    const QString before = w.recordList().record(0).field(Field::Link);
    // Two file names the database file cannot hold: a double quote together with the | separator,
    // and a character the file cannot store; each must leave record, editor and change flag as
    // they were and name its reason in the status text.
    const struct
    {
        QString name;
        QString reason;
    } cases[] = {
        {"Angebot \"Sommer\" | 2024.pdf", "Anführungszeichen (\") zusammen mit dem Trennzeichen (|)"},
        {"Brief an Łukasz.txt", "Dieses Zeichen kann in der Datenbank-Datei nicht gespeichert werden"},
    };
    for (const auto& c : cases) {
        data.write(c.name, "x");
        prompts.expectFileChoice(data.file(c.name));
        w.findChild<QToolButton*>("JvImgBtnLinkAuswahl")->click();
        EXPECT_EQ(w.recordList().record(0).field(Field::Link), before) << c.name.toStdString();
        EXPECT_EQ(w.editorPanel().value(Field::Link), before);
        EXPECT_TRUE(w.statusText().contains(c.reason)) << w.statusText().toStdString();
    }
    EXPECT_FALSE(w.listChanged());
}

TEST_F(ReachFixture, HelpMenuOpensManualPagesAndInfo)
{
    MainWindow& w = started();
    w.findChild<QAction*>("Anleitung1")->trigger();
    w.findChild<QAction*>("FAQimInternet1")->trigger();
    w.findChild<QAction*>("KonturaimInternet1")->trigger();
    ASSERT_EQ(opener.opened.size(), 3);
    // The manual opens as a local file in the program folder; the two web pages are checked only
    // by how their addresses end.
    EXPECT_EQ(opener.opened[0].toLocalFile(), program.file("anleitung.htm"));
    EXPECT_TRUE(opener.opened[1].toString().endsWith("/kontura/faq.htm"));
    EXPECT_TRUE(opener.opened[2].toString().endsWith("/kontura/"));
    dialogs.expectClick("TOKBottomDlg2", "OKBtn");
    w.findChild<QAction*>("Info1")->trigger();

    // When the opener reports failure, opening the manual shows this message.
    opener.succeed = false;
    prompts.expectMessage("Fehler beim Anzeigen der Anleitung!");
    w.help().openManual();
}

// The manual is the user's reference for the menus: each entry must be found in it under the text the
// menu shows.
TEST_F(ReachFixture, TheManualDescribesEveryMenuEntry)
{
    QFile file(QStringLiteral(KONTURA_TEST_DATA "/../../data/anleitung.htm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument manual;
    // Rendering the HTML and taking its plain text keeps tags and entities from standing between a
    // menu text and the manual's words.
    manual.setHtml(QString::fromUtf8(file.readAll()));
    const QString text = manual.toPlainText();

    MainWindow& w = started();
    QStringList missing;
    for (QAction* menu : w.menuBar()->actions()) {
        for (QAction* entry : menu->menu()->actions()) {
            // The & only marks a mnemonic and is not shown, so it is removed before the search;
            // separators have no text to find.
            if (!entry->isSeparator() && !text.contains(entry->text().remove(u'&')))
                missing << entry->text();
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(" | ").toStdString();
}

TEST_F(ReachFixture, ClipboardCopiesTakeTheEditorsAsTheyStand)
{
    MainWindow& w = started();
    select(0);
    w.findChild<QToolButton*>("JvImgBtnCache")->click();
    // The full copy lists name, street and postal line, then each filled field with its label, the
    // birthday as dd.MM.yyyy and field 25 under its number; every line ends in CRLF.
    EXPECT_EQ(clipboard(),
              QStringLiteral("Anna Muster\r\nHauptstr. 1\r\n83646 Bad Tölz\r\nTelefon (privat): 0711 123456\r\n"
                             "E-Mail (privat): anna@x.de\r\nGeburtstag: 07.03.1985\r\n25: Verein\r\n"));
    static_cast<QLineEdit*>(w.editorPanel().editor(Field::Strasse))->setText("Neue Str. 2"); // typed, not left
    w.findChild<QAction*>("InZwischenablageAdressdaten1")->trigger();
    // The address copy holds only name, street, an empty line and the postal line, and takes the
    // street as typed.
    EXPECT_EQ(clipboard(), QStringLiteral("Anna Muster\r\nNeue Str. 2\r\n\r\n83646 Bad Tölz\r\n"));
    EXPECT_EQ(w.statusText(), QStringLiteral("Adressdaten erfolgreich in die Zwischenablage kopiert!"));
    // The private mail button copies the bare address, without a label or line end.
    w.findChild<QToolButton*>("ButtonCacheEMailPrivat")->click();
    EXPECT_EQ(clipboard(), QStringLiteral("anna@x.de"));
    EXPECT_TRUE(w.commandsOpen());

    // With no row selected, copying the record only gives this message.
    w.listView().clearSelection();
    prompts.expectMessage("Bitte wählen Sie zuerst einen Datensatz aus der Liste unten aus!");
    w.clipboard().copyRecordToClipboard();
}
