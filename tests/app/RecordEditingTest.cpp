/*
 * GoogleTest tests for record editing in the main window, run through MainWindowHarness. Each test
 * loads a cp1252 database file built from pipe-joined rows, then drives the window as a user
 * would: it selects rows, moves focus into and out of editors, sends keys and mouse clicks, and
 * triggers buttons and menu actions. It then checks the record list, the editors, the status text
 * and the bytes written to disk. The harness supplies the window, the prompts, the data and
 * program folders, the clock and the config. Prompts are announced with expectQuestion,
 * expectMessage or expectFileChoice before the action that raises them. Tests that loop over cases
 * call window.reset() before the next load, and a parameterized fixture pairs each typed date with
 * each way of leaving the date picker.
 */
#include "app/DateField.h"
#include "app/RecordEditorPanel.h"
#include "config/ConfigFile.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"
#include "support/MainWindowHarness.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

// Pads or truncates the list to exactly 30 fields, so every row has 29 separators. For example,
// {"Adler", "Zoe"} becomes "Adler|Zoe" followed by 28 more '|', encoded as cp1252 and ended with
// CRLF.
QByteArray row(QStringList fields)
{
    fields.resize(30);
    return cp1252(fields.join(u'|')) + "\r\n";
}

// Helpers over the harness window. Field numbers are 1-based: position n-1 of a row built by row()
// is field n, and editor(n) edits it.
struct EditingFixture : MainWindowHarness
{
    MainWindow& loaded(const QByteArray& database) { return shownWith(database); }
    QWidget* editor(int field) const { return window->editorPanel().editor(field); }
    // qobject_cast returns null when the editor for that field is not a QLineEdit, as with the
    // date pickers and check boxes.
    QLineEdit* text(int field) const { return qobject_cast<QLineEdit*>(editor(field)); }
    // Finds a child by object name. The result is null when no button has that name, which
    // KeysAfterNewOrCopyGoOnlyIntoAVisibleEditor relies on to fall back to a QAction.
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    QLineEdit* ageField(const char* name) const { return window->findChild<QLineEdit*>(name); }
    // Surname (field 1) of each record in current list order, so it shows the sort order after
    // renames, header clicks and inserts.
    QStringList names() const
    {
        QStringList result;
        for (int r = 0; r < window->recordList().rowCount(); ++r)
            result.append(window->recordList().record(r).field(1));
        return result;
    }
    QString field(int r, int number) const { return window->recordList().record(r).field(number); }
    // Into the editor, change it, and out again with the focus going back to the list.
    void edit(int number, const QString& value)
    {
        editor(number)->setFocus(Qt::TabFocusReason);
        // setText bypasses the per-keystroke checks the editor makes on typed characters.
        // AValueSetPastTheEditor relies on this to place a value that typing would refuse.
        text(number)->setText(value);
        // Values reach the record only when the editor loses focus, so moving focus to the list is
        // the step that writes the edit.
        window->listView().setFocus(Qt::TabFocusReason);
    }
    // Enters and leaves an editor without changing it. Leaving still writes the editor's stored
    // form, for example "1900-01-01" for an empty date picker.
    void visit(int number)
    {
        editor(number)->setFocus(Qt::TabFocusReason);
        window->listView().setFocus(Qt::TabFocusReason);
    }
};

// Three records already in surname order, so row r stays the same record unless a test renames,
// inserts or sorts.
const QByteArray kThree = row({"Adler", "Zoe"}) + row({"Becker", "Ben"}) + row({"Krause", "Kai"});

} // namespace

// Field 14 holds "2004-7-9", which has single-digit month and day and is shown as empty. Field 16
// holds "X", shown as checked. Field 19 holds "ja", shown as unchecked. Field 18 holds a readable
// date.
TEST_F(EditingFixture, SelectingFillsTheEditors)
{
    MainWindow& w = loaded(
        row({"Adler", "Zoe", "", "", "", "", "", "", "", "", "", "", "", "2004-7-9", "", "X", "", "1995-06-17", "ja"}));
    EXPECT_EQ(text(1)->text(), QStringLiteral("Adler"));
    EXPECT_TRUE(qobject_cast<DateField*>(editor(14))->isEmpty()); // unreadable date
    EXPECT_EQ(qobject_cast<QDateEdit*>(editor(18))->date(), QDate(1995, 6, 17));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(editor(16))->isChecked());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(editor(19))->isChecked());
    EXPECT_FALSE(w.listChanged()); // filling is no edit
    // No readable birthday, so the age field stays empty.
    EXPECT_EQ(ageField("EditAlter")->text(), QString());
}

// Visiting normalizes values to their stored form: "X" becomes "x", "ja" becomes empty, and an
// empty birthday becomes "1900-01-01". Free text keeps its spaces.
TEST_F(EditingFixture, LeavingAnEditorWritesItsValueInStoredForm)
{
    MainWindow& w =
        loaded(row({"Adler", "Zoe", "", "", "", "", "", "", "", "", "", "", "", "", "", "X", "", "", "ja"}));
    visit(14);
    visit(16);
    visit(19);
    EXPECT_EQ(field(0, 14), QStringLiteral("1900-01-01")); // an empty date tabbed through
    EXPECT_EQ(field(0, 16), QStringLiteral("x"));
    EXPECT_EQ(field(0, 19), QString());
    edit(2, QStringLiteral("  Zoë  "));
    EXPECT_EQ(field(0, 2), QStringLiteral("  Zoë  ")); // as typed, not trimmed
    EXPECT_TRUE(w.listChanged());
    // The save button follows the changed state of the list.
    EXPECT_TRUE(button("ButtonDatensatzAendern")->isEnabled());
}

// After a rename the list re-sorts by surname. The selection follows the record to its new row,
// and the editors keep showing that record.
TEST_F(EditingFixture, ARenamedRecordMovesAndStaysSelected)
{
    MainWindow& w = loaded(kThree);
    edit(1, QStringLiteral("Zimmer"));
    EXPECT_EQ(names(), QStringList({"Becker", "Krause", "Zimmer"}));
    EXPECT_EQ(w.selectedRow(), 2);
    EXPECT_EQ(text(2)->text(), QStringLiteral("Zoe"));
}

TEST_F(EditingFixture, NewCopyAndDeleteFollowTheSelectionRules)
{
    MainWindow& w = loaded(kThree);
    // Page 1 hides the name editor, so after New the focus stays on the list and no editor takes
    // keys.
    w.editorPanel().setCurrentIndex(1); // "Weiteres": the name editor is out of sight, the list keeps the focus
    button("ButtonNeuerDatensatz")->click();
    // A new record is appended at the end with an empty name and becomes the selected row.
    EXPECT_EQ(names(), QStringList({"Adler", "Becker", "Krause", ""}));
    EXPECT_EQ(w.selectedRow(), 3);
    EXPECT_EQ(w.statusText(), QStringLiteral("Neuer Datensatz erfolgreich eingefügt!"));
    EXPECT_EQ(window->findChild<QLabel*>("LabelAnzahlDS")->text(), QStringLiteral("Anzahl: 4"));

    w.listView().setCurrentIndex(w.recordList().index(1, 0));
    button("ButtonDatensatzKopieren")->click();
    // The copy of Becker (row 1) lands at row 2, directly after its source, and is selected there
    // with every field copied.
    EXPECT_EQ(names(), QStringList({"Adler", "Becker", "Becker", "Krause", ""}));
    EXPECT_EQ(w.selectedRow(), 2);
    EXPECT_EQ(field(2, 2), QStringLiteral("Ben"));

    // The second argument is the answer given. Declining leaves all five rows in place and sets
    // the cancel status text.
    prompts.expectQuestion("Soll der ausgewählte Datensatz wirklich gelöscht werden?", false);
    button("ButtonDatensatzLoeschen")->click();
    EXPECT_EQ(w.statusText(), QStringLiteral("Datensatz-Löschung abgebrochen!"));
    EXPECT_EQ(w.recordList().rowCount(), 5);

    prompts.expectQuestion("Soll der ausgewählte Datensatz wirklich gelöscht werden?", true);
    button("ButtonDatensatzLoeschen")->click();
    // Deleting row 2 selects row 1, the row before it. Deleting row 0 below has no row before it,
    // so row 0 stays selected.
    EXPECT_EQ(w.selectedRow(), 1); // the row before the deleted one
    w.listView().setCurrentIndex(w.recordList().index(0, 0));
    prompts.expectQuestion("wirklich gelöscht", true);
    button("ButtonDatensatzLoeschen")->click();
    EXPECT_EQ(w.selectedRow(), 0);
    EXPECT_EQ(names(), QStringList({"Becker", "Krause", ""}));
}

// Each case loads Zander plus one record and tries to delete that record. The question ends with a
// newline and then the record's name. Both names give "Last, First"; only one name is used alone;
// a blank name gives "(ohne Namen)"; a 150-character surname is cut to 100 characters plus an
// ellipsis.
TEST_F(EditingFixture, TheDeleteQuestionNamesTheRecord)
{
    const struct
    {
        QString last;
        QString first;
        QString named;
    } cases[] = {
        {"Adler", "Zoe", "Adler, Zoe"},
        {"Adler", "", "Adler"},
        {"", "Zoe", "Zoe"},
        {" ", "", "(ohne Namen)"},
        {QString(150, u'L'), "Zoe", QString(100, u'L') + u'…'}, // a pasted document stays out of the box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        MainWindow& w = loaded(row({"Zander", "Zoe"}) + row({c.last, c.first}));
        // The record under test is found by surname because sorting decides whether it lands
        // before or after Zander.
        const int chosen = names().indexOf(c.last);
        w.selectRow(chosen);
        prompts.expectQuestion("wirklich gelöscht", false);
        button("ButtonDatensatzLoeschen")->click();
        EXPECT_EQ(prompts.shown().last(),
                  QStringLiteral("Soll der ausgewählte Datensatz wirklich gelöscht werden?\n") + c.named);
        // The question was declined, so both records remain.
        EXPECT_EQ(w.recordList().rowCount(), 2);
        // Drops the window so the next case starts from a fresh load.
        window.reset();
    }
}

// With a single record, delete shows a message instead of a question and leaves the list
// unchanged.
TEST_F(EditingFixture, TheLastRecordCannotBeDeleted)
{
    MainWindow& w = loaded(row({"Adler"}));
    prompts.expectMessage("Letzter Datensatz kann nicht gelöscht werden! Sie können ihn aber abändern!");
    button("ButtonDatensatzLoeschen")->click();
    EXPECT_EQ(w.recordList().rowCount(), 1);
    EXPECT_FALSE(w.listChanged());
}

// The lock disables the five command buttons but leaves the list enabled for navigation.
TEST_F(EditingFixture, TheOperationLockClosesAndOpensTheCommands)
{
    MainWindow& w = loaded(kThree);
    w.lockCommands();
    for (const char* name : {"ButtonDatensatzAendern", "ButtonNeuerDatensatz", "ButtonDatensatzKopieren",
                             "ButtonDatensatzLoeschen", "ButtonBeenden"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(w.listView().isEnabled());
    w.unlockCommands();
    EXPECT_TRUE(button("ButtonBeenden")->isEnabled());
    // Unlocking re-enables the commands, but the save button still depends on whether the list has
    // changed, and nothing has.
    EXPECT_FALSE(button("ButtonDatensatzAendern")->isEnabled()); // nothing changed yet
}

// Header section 3 shows field 4. The values 9, 10 and empty sort as numbers: empty first and 9
// before 10, where a text sort would put "10" before "9". A second click on the same header
// reverses the order.
TEST_F(EditingFixture, HeaderClicksSortNumbersByValueAndReverse)
{
    MainWindow& w = loaded(row({"Adler", "", "", "9"}) + row({"Becker", "", "", "10"}) + row({"Krause", "", "", ""}));
    w.listView().header()->sectionClicked(3);
    EXPECT_EQ(names(), QStringList({"Krause", "Adler", "Becker"}));
    w.listView().header()->sectionClicked(3);
    EXPECT_EQ(names(), QStringList({"Becker", "Adler", "Krause"}));
    edit(1, QStringLiteral("Abel"));                               // a changed name puts the list back into name order
    EXPECT_EQ(names(), QStringList({"Abel", "Becker", "Krause"})); // the selected Adler was renamed
}

// With today set to 2026-12-13 and a birthday of 1980-12-13, the age is 2026 - 1980 = 46 and both
// day counts are 0. Moving the birthday to 12-14 makes it one day away, so the age is 45 and one
// day remains until the next birthday.
TEST_F(EditingFixture, AgeFieldsFollowTheBirthday)
{
    clock.setToday(QDate(2026, 12, 13));
    MainWindow& w = loaded(row({"Adler", "", "", "", "", "", "", "", "", "", "", "", "", "1980-12-13"}));
    EXPECT_EQ(ageField("EditAlter")->text(), QStringLiteral("46"));
    EXPECT_EQ(ageField("EditNochTage")->text(), QStringLiteral("0"));
    EXPECT_EQ(ageField("EditDanachTage")->text(), QStringLiteral("0"));
    qobject_cast<QDateEdit*>(editor(14))->setDate(QDate(1980, 12, 14)); // as the user changes the picker
    EXPECT_EQ(ageField("EditAlter")->text(), QStringLiteral("45"));
    EXPECT_EQ(ageField("EditNochTage")->text(), QStringLiteral("1"));
    EXPECT_EQ(field(0, 14), QStringLiteral("1980-12-13")); // written only when the picker is left
    // Changing the picker leaves the command buttons usable.
    EXPECT_TRUE(w.commandsOpen());
}

// The menu save takes the value still inside the focused editor, which has not yet been written
// back by losing focus.
TEST_F(EditingFixture, SavingFromTheMenuTakesTheValueBeingTyped)
{
    MainWindow& w = loaded(kThree);
    editor(15)->setFocus(Qt::TabFocusReason);
    text(15)->setText(QStringLiteral("noch im Editor"));
    w.findChild<QAction*>("MenuDatensaetzeSpeichern")->trigger();
    EXPECT_TRUE(data.read("daten.kx").contains("noch im Editor"));
}

// Each character is sent as its own key event, so the editor checks every keystroke. "ř" has no
// cp1252 code, so that key is dropped and the status text says why.
TEST_F(EditingFixture, EditorsRefuseWhatTheFileCannotHold)
{
    MainWindow& w = loaded(kThree);
    editor(15)->setFocus(Qt::TabFocusReason);
    for (const QChar c : QStringLiteral("Dvořák")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor(15), &press);
    }
    EXPECT_EQ(text(15)->text(), QStringLiteral("Dvoák"));
    EXPECT_TRUE(w.statusText().contains(QStringLiteral("nicht gespeichert werden")));
}

// The separator is read from the config before loading. A value may not start with a double quote
// and may not hold a double quote together with the current separator. Whichever keystroke would
// create such a value is dropped: the '|' after quotes in case 1, the leading quote in case 2, and
// the quotes after the separator in cases 3 and 4. The same text is accepted when the separator
// differs or is absent.
TEST_F(EditingFixture, EditorsRefuseWhatTheDatabaseLineCannotGiveBack)
{
    const struct
    {
        QChar separator;
        int field;
        QString typed;
        QString kept;
        QString reason; // empty: everything taken
    } cases[] = {
        {u'|', Field::NachnameFirma, "Sonne \"Bio\" | Markt", "Sonne \"Bio\"  Markt",
         "Anführungszeichen (\") zusammen mit dem Trennzeichen (|)"},
        {u'|', Field::NachnameFirma, "\"Zur Post\" Gasthof", "Zur Post\" Gasthof", "Anführungszeichen (\") am Anfang"},
        {u'|', Field::Sonstiges, "a|b \"c\"", "a|b c", "Anführungszeichen (\") zusammen mit dem Trennzeichen (|)"},
        {u';', Field::Wohnort, "Bauer; \"Söhne\"", "Bauer; Söhne",
         "Anführungszeichen (\") zusammen mit dem Trennzeichen (;)"},
        {u';', Field::NachnameFirma, "Sonne \"Bio\" | Markt", "Sonne \"Bio\" | Markt", ""},
        {u'|', Field::Sonstiges, "Meier \"Die Biene\" & Co.", "Meier \"Die Biene\" & Co.", ""},
    };
    for (const auto& c : cases) {
        config("Trennzeichen", "Trennzeichen1", QString(c.separator));
        // "Adler" followed by 29 separators gives 30 fields written with the separator under test.
        MainWindow& w = loaded(cp1252(QStringLiteral("Adler") + QString(29, c.separator)) + "\r\n");
        editor(c.field)->setFocus(Qt::TabFocusReason);
        for (const QChar ch : c.typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor(c.field), &press);
        }
        EXPECT_EQ(text(c.field)->text(), c.kept) << c.typed.toStdString();
        if (c.reason.isEmpty())
            EXPECT_FALSE(w.statusText().contains(QStringLiteral("nicht gespeichert"))) << w.statusText().toStdString();
        else
            EXPECT_EQ(w.statusText(), QStringLiteral("Ein Text mit ") + c.reason +
                                          QStringLiteral(" kann in der Datenbank-Datei nicht gespeichert werden und "
                                                         "wurde nicht übernommen."));
    }
}

// Saving checks every value again. On refusal it shows a message naming the text, the field
// caption and the record's surname, returns false, leaves daten.kx as loaded, writes no
// daten1.bak, and keeps the list marked as changed.
TEST_F(EditingFixture, AValueSetPastTheEditorIsRefusedBySavingWithTheFileKept)
{
    // Assistive tools and automation set the text directly, where no keystroke is checked.
    MainWindow& w = loaded(kThree);
    edit(Field::Vorname, QStringLiteral("Sonne \"Bio\" | Markt"));
    ASSERT_EQ(field(0, Field::Vorname), QStringLiteral("Sonne \"Bio\" | Markt"));
    prompts.expectMessage("Der Text \"Sonne \"Bio\" | Markt\" im Feld \"Vorname\" (Datensatz \"Adler\") kann in der "
                          "Datenbank-Datei nicht gespeichert werden: Anführungszeichen (\") zusammen mit dem "
                          "Trennzeichen (|).");
    EXPECT_FALSE(w.saveList());
    EXPECT_EQ(data.read("daten.kx"), kThree);
    EXPECT_FALSE(data.exists("daten1.bak"));
    EXPECT_TRUE(w.listChanged());

    edit(Field::Vorname, QStringLiteral("Sonne 'Bio' | Markt"));
    EXPECT_TRUE(w.saveList());
    // A value holding the separator is written inside double quotes, as this line shows, with
    // single quotes inside kept as they are.
    EXPECT_TRUE(data.read("daten.kx").startsWith("Adler|\"Sonne 'Bio' | Markt\"|"));
}

// Four feature switches are turned off and Debug is turned on in a freshly created config before
// loading. The disabled features hide their buttons, menu actions and the lifetime-days field.
// Copy and restore, which are not switched off here, stay visible.
TEST_F(EditingFixture, FeatureSwitchesHideTheirCommands)
{
    ASSERT_TRUE(ConfigFile::createDefault(data.file("config.ini")));
    for (const char* key : {"DatensatzlisteNeu", "DatensatzlisteLoeschen", "AnzeigeLebtage", "Datensicherung"})
        ASSERT_TRUE(ConfigFile::writeValue(data.file("config.ini"), "Funktionsaktivierung", key, "0"));
    ASSERT_TRUE(ConfigFile::writeValue(data.file("config.ini"), "Sonstiges", "Debug", "1"));
    MainWindow& w = loaded(kThree);
    EXPECT_TRUE(button("ButtonNeuerDatensatz")->isHidden());
    EXPECT_TRUE(button("ButtonDatensatzLoeschen")->isHidden());
    EXPECT_FALSE(button("ButtonDatensatzKopieren")->isHidden());
    EXPECT_FALSE(w.findChild<QAction*>("MenuNeuerDatensatz")->isVisible());
    EXPECT_FALSE(w.findChild<QAction*>("MenuDatensicherung")->isVisible());
    EXPECT_TRUE(w.findChild<QAction*>("MenuDatenwiederherstellung")->isVisible());
    EXPECT_TRUE(ageField("EditLebtage")->isHidden());

    ASSERT_FALSE(button("ButtonDebug")->isHidden());
    button("ButtonDebug")->click();
    // The debug button writes the list with ';' between fields: 30 fields, so 29 separators per
    // record, with CRLF after each.
    EXPECT_EQ(data.read("debug-jvlistview.txt"),
              cp1252("Adler;Zoe" + QString(28, u';') + "\r\nBecker;Ben" + QString(28, u';') + "\r\nKrause;Kai" +
                     QString(28, u';') + "\r\n"));
}

// Entering and leaving an editor without typing is enough for close to ask about saving. Declining
// still lets the window close.
TEST_F(EditingFixture, ClickingIntoAnEditorThenClosingAsksToSave)
{
    MainWindow& w = loaded(kThree);
    visit(5);
    prompts.expectQuestion("Soll die Datensatz-Liste gespeichert werden?", false);
    EXPECT_TRUE(w.close());
}

// A restore replaces daten.kx with the chosen backup and hides the window without the save
// question. The unsaved rename is therefore never written.
TEST_F(EditingFixture, ARestoreEndsTheProgramWithoutTheSaveQuestion)
{
    MainWindow& w = loaded(kThree);
    edit(1, QStringLiteral("Ungespeichert"));
    program.write("sicherung.kx", row({"Aus der Sicherung"}));
    prompts.expectQuestion("Achtung:", true);
    prompts.expectFileChoice(program.file("sicherung.kx"));
    prompts.expectMessage("Datenbankdatei wurde zurückgesichert. Das Programm wird nun beendet.");
    w.findChild<QAction*>("MenuDatenwiederherstellung")->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(data.read("daten.kx"), row({"Aus der Sicherung"}));
}

// Closing from the menu, with the save question answered yes, also takes the value still inside
// the focused editor.
TEST_F(EditingFixture, ClosingFromTheMenuSavesTheValueBeingTyped)
{
    MainWindow& w = loaded(kThree);
    editor(15)->setFocus(Qt::TabFocusReason);
    text(15)->setText(QStringLiteral("beim Beenden"));
    prompts.expectQuestion("Soll die Datensatz-Liste gespeichert werden?", true);
    w.findChild<QAction*>("MenuDateiBeenden")->trigger();
    EXPECT_TRUE(data.read("daten.kx").contains("beim Beenden"));
}

// Fields 14, 18 and 20 are the birthday, Jahrestag and Todestag. The year 1604 marks a date
// without a known year, so the birthday box is ticked, the year is hidden, and the age and
// lifetime fields stay empty. The next birthday, 03-12, is 2 days after 03-10, and the count is
// shown in parentheses because a Todestag is set. Visiting every picker on both records and saving
// must give back the file byte for byte, including 1604-02-29 and 1900-01-01.
TEST_F(EditingFixture, DatesWithoutAYearAndOldDatesSurviveOpeningAndSaving)
{
    clock.setToday(QDate(2026, 3, 10));
    const QByteArray database = row({"Adler", "Zoe", "", "",           "", "", "", "",           "", "",
                                     "",      "",    "", "1604-03-12", "", "", "", "1604-05-06", "", "1604-02-29"}) +
                                row({"Becker", "Ben", "", "",           "", "", "", "",           "", "",
                                     "",       "",    "", "1604-02-29", "", "", "", "1850-07-01", "", "1900-01-01"});
    MainWindow& w = loaded(database);
    auto* picker = qobject_cast<QDateEdit*>(editor(14));
    auto* withoutYear = w.findChild<QCheckBox*>("CheckBoxGeburtstagOhneJahr");
    ASSERT_NE(withoutYear, nullptr);
    EXPECT_EQ(picker->date(), QDate(1604, 3, 12));
    EXPECT_TRUE(withoutYear->isChecked());
    EXPECT_FALSE(picker->text().contains(QStringLiteral("1604"))); // the year is not shown
    EXPECT_EQ(ageField("EditAlter")->text(), QString());
    EXPECT_EQ(ageField("EditLebtage")->text(), QString());
    EXPECT_EQ(ageField("EditNochTage")->text(), QStringLiteral("(2)")); // deceased: in parentheses
    // Every date picker tabbed through, on both records, then saved.
    for (int r : {0, 1}) {
        w.listView().setCurrentIndex(w.recordList().index(r, 0));
        for (int field : {14, 18, 20})
            visit(field);
    }
    EXPECT_EQ(field(1, 14), QStringLiteral("1604-02-29"));
    w.findChild<QPushButton*>("ButtonDatensatzAendern")->click();
    EXPECT_EQ(data.read("daten.kx"), database);
}

// With today 2026-03-10 and a birthday of 1971-03-12, the birthday is two days away, so the age is
// 2026 - 1971 - 1 = 54. Ticking the box stores the year 1604, empties the age, and shows 2 days
// without parentheses, since no Todestag is set.
TEST_F(EditingFixture, OhneJahrStoresTheYear1604AndGivesTheYearBack)
{
    clock.setToday(QDate(2026, 3, 10));
    MainWindow& w = loaded(row({"Adler", "Zoe", "", "", "", "", "", "", "", "", "", "", "", "1971-03-12"}) +
                           row({"Becker", "Ben", "", "", "", "", "", "", "", "", "", "", "", "1604-02-29"}));
    auto* picker = qobject_cast<QDateEdit*>(editor(14));
    auto* withoutYear = w.findChild<QCheckBox*>("CheckBoxGeburtstagOhneJahr");
    EXPECT_FALSE(withoutYear->isChecked());
    EXPECT_EQ(ageField("EditAlter")->text(), QStringLiteral("54"));
    EXPECT_EQ(withoutYear->accessibleName(), QStringLiteral("Geburtstag ohne Jahr"));

    QTest::mouseClick(withoutYear, Qt::LeftButton);
    EXPECT_TRUE(withoutYear->isChecked());
    EXPECT_EQ(picker->date(), QDate(1604, 3, 12));
    EXPECT_EQ(ageField("EditAlter")->text(), QString());
    EXPECT_EQ(ageField("EditNochTage")->text(), QStringLiteral("2"));
    // Typing a day into the picker without a year keeps the year unknown.
    picker->setFocus(Qt::TabFocusReason);
    // With the day section selected, "14" replaces the day, and the year stays 1604.
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(picker, QStringLiteral("14"));
    EXPECT_EQ(picker->date(), QDate(1604, 3, 14));
    window->listView().setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field(0, 14), QStringLiteral("1604-03-14"));
    EXPECT_TRUE(w.listChanged());

    QTest::mouseClick(withoutYear, Qt::LeftButton); // the year it had comes back
    window->listView().setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(withoutYear->isChecked());
    // Unticking restores the year held before the box was ticked, 1971, together with the day
    // typed meanwhile. 03-14 is still after today, so the age remains 54.
    EXPECT_EQ(field(0, 14), QStringLiteral("1971-03-14"));
    EXPECT_EQ(ageField("EditAlter")->text(), QStringLiteral("54"));

    // Loaded without a year: clearing the box gives this year, or for 29 February the leap year before.
    w.listView().setCurrentIndex(w.recordList().index(1, 0));
    EXPECT_TRUE(withoutYear->isChecked());
    QTest::mouseClick(withoutYear, Qt::LeftButton);
    // 2026 has no 29 February, so a 1604-02-29 birthday is given the previous leap year, 2024. The
    // full format with year returns, and the year section is selected, so "1996" replaces the
    // year.
    EXPECT_EQ(picker->date(), QDate(2024, 2, 29));
    EXPECT_EQ(picker->displayFormat(), QStringLiteral("dd.MM.yyyy"));
    QTest::keyClicks(picker, QStringLiteral("1996")); // the year is selected for typing
    window->listView().setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field(1, 14), QStringLiteral("1996-02-29"));

    // Ticked for an empty birthday: there is no day to keep, so the field stays empty and the box clear.
    w.listView().setCurrentIndex(w.recordList().index(0, 0));
    picker->setFocus(Qt::TabFocusReason);
    // The clear button empties the birthday first, so the tick that follows has no day to keep.
    w.findChild<QToolButton*>("ButtonDatumLoeschen14")->click();
    QTest::mouseClick(withoutYear, Qt::LeftButton);
    EXPECT_FALSE(withoutYear->isChecked());
    EXPECT_TRUE(qobject_cast<DateField*>(picker)->isEmpty());
    EXPECT_EQ(picker->text().trimmed(), QString());
    window->listView().setFocus(Qt::TabFocusReason);
    // An empty date picker is stored as "1900-01-01".
    EXPECT_EQ(field(0, 14), QStringLiteral("1900-01-01"));
}

// Each text field gets 40,000 copies of a letter plus its field number, more than QLineEdit's
// default maxLength of 32767. The letter is 'a' + number % 26, so field 1 uses 'b' and field 26
// uses 'a'. The editors, the write-back on leaving, the clipboard copy and the saved file must all
// keep every character.
TEST_F(EditingFixture, FieldsLongerThanALineEditsDefaultLimitStayWhole)
{
    // Past QLineEdit's default limit of 32767, each with its own letter and number at the end.
    QStringList fields(AddressRecord::kFieldCount);
    QList<int> textFields;
    for (int number = 1; number <= AddressRecord::kFieldCount; ++number) {
        if (Field::describe(number).kind != Field::Kind::Text)
            continue;
        textFields.append(number);
        fields[number - 1] = QString(40'000, QChar(u'a' + number % 26)) + QString::number(number);
    }
    const QByteArray database = row(fields);
    MainWindow& w = loaded(database);
    for (int number : textFields) {
        // Only the length is compared, so a failure does not print 40,000 characters.
        EXPECT_EQ(text(number)->text().size(), fields[number - 1].size()) << number;
        visit(number);
        EXPECT_TRUE(field(0, number) == fields[number - 1]) << number;
    }

    // This tool button puts the record's text on the clipboard. Every long field must appear there
    // whole.
    w.findChild<QToolButton*>("JvImgBtnCache")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    for (int number : textFields)
        EXPECT_TRUE(copied.contains(fields[number - 1])) << number;

    button("ButtonDatensatzAendern")->click();
    EXPECT_TRUE(data.read("daten.kx") == database); // compared quietly: a megabyte is no message
}

// The surname is 300,002 characters and the note 150,001. Their editors show only the first 1000
// characters plus '…', are read-only, and have a tooltip with the full length formatted for the
// locale. Leaving them writes back the whole stored value, not the shortened text.
TEST_F(EditingFixture, ValuesTooLongToLayOutShowTheirStartAndStayWhole)
{
    // A broken file or a pasted document: laying out such a value would hold the window for minutes.
    const QString name = u'A' + QString(300'000, u'n') + u'Z';
    const QString note = QString(150'000, u'o') + u'Z';
    QStringList fields = {name, "Anna"};
    fields.resize(30);
    fields[Field::Sonstiges - 1] = note;
    const QByteArray database = row(fields) + row({"Zander", "Zoe"});
    MainWindow& w = loaded(database);
    // On failure only the first 20 characters are printed.
    ASSERT_TRUE(field(0, 1) == name) << field(0, 1).first(20).toStdString(); // quietly: no megabyte messages
    for (const auto& [number, value] : {std::pair{1, name}, std::pair{int(Field::Sonstiges), note}}) {
        EXPECT_TRUE(text(number)->text() == value.first(1000) + u'…') << number;
        EXPECT_TRUE(text(number)->isReadOnly()) << number;
        EXPECT_TRUE(text(number)->toolTip().contains(QLocale().toString(value.size()))) << number;
        visit(number);
        EXPECT_TRUE(field(0, number) == value) << number;
    }
    EXPECT_EQ(text(2)->text(), QStringLiteral("Anna"));
    EXPECT_FALSE(text(2)->isReadOnly());
    button("ButtonDatensatzAendern")->click();
    EXPECT_TRUE(data.read("daten.kx") == database); // compared quietly: a megabyte is no message

    // Another record, or a value put in, makes the editor an editor again.
    w.listView().setCurrentIndex(w.recordList().index(1, 0));
    EXPECT_EQ(text(1)->text(), QStringLiteral("Zander"));
    EXPECT_FALSE(text(1)->isReadOnly());
    EXPECT_TRUE(text(1)->toolTip().isEmpty());
    w.listView().setCurrentIndex(w.recordList().index(0, 0));
    ASSERT_TRUE(text(Field::Sonstiges)->isReadOnly());
    // setText works on a read-only line edit. Once the short value is written, the editor becomes
    // editable again.
    edit(Field::Sonstiges, QStringLiteral("kurz"));
    EXPECT_FALSE(text(Field::Sonstiges)->isReadOnly());
    EXPECT_EQ(field(0, Field::Sonstiges), QStringLiteral("kurz"));
}

namespace {

// One typed date: a name for test names, the picker section to select, the keys typed, and the
// value expected to be stored, starting from 1980-06-15. "3" in the day section gives 1980-06-03,
// "1" in the month section gives 1980-01-15, and "24" gives 1980-06-24.
struct TypedDate
{
    const char* name;
    QDateTimeEdit::Section section;
    const char* keys;
    const char* stored;
};

// GoogleTest finds this PrintTo overload for the parameter type and prints only the case name in
// failure messages.
void PrintTo(const TypedDate& typed, std::ostream* out)
{
    *out << typed.name;
}

const TypedDate kTypedDates[] = {
    {"LoneDay", QDateTimeEdit::DaySection, "3", "1980-06-03"},
    {"LoneMonth", QDateTimeEdit::MonthSection, "1", "1980-01-15"},
    {"TwoDigitDay", QDateTimeEdit::DaySection, "24", "1980-06-24"},
};

// The five ways of leaving the picker after typing. Each one must commit a digit still pending in
// the picker.
enum class WayOut
{
    RowClick,
    Tab,
    SaveButton,
    SaveMenu,
    Close
};

struct Leaving
{
    WayOut way;
    const char* name;
};

void PrintTo(const Leaving& leaving, std::ostream* out)
{
    *out << leaving.name;
}

// Combined with the three typed dates, this gives 15 test instances.
const Leaving kWaysOut[] = {
    {WayOut::RowClick, "RowClick"}, {WayOut::Tab, "Tab"},     {WayOut::SaveButton, "SaveButton"},
    {WayOut::SaveMenu, "SaveMenu"}, {WayOut::Close, "Close"},
};

// Parameterized on a (TypedDate, Leaving) pair, with the EditingFixture helpers available.
struct TypedDateFixture : EditingFixture, ::testing::WithParamInterface<std::tuple<TypedDate, Leaving>>
{
};

} // namespace

TEST_P(TypedDateFixture, TheDateShownIsTheDateStored)
{
    const auto& [typed, leaving] = GetParam();
    MainWindow& w = loaded(row({"Adler", "Zoe", "", "", "", "", "", "", "", "", "", "", "", "1980-06-15"}) +
                           row({"Becker", "Ben"}));
    auto* picker = qobject_cast<QDateEdit*>(editor(Field::Geburtstag));
    picker->setFocus(Qt::TabFocusReason);
    picker->setSelectedSection(typed.section);
    // A lone digit waits in the picker for a second one.
    QTest::keyClicks(picker, QString::fromLatin1(typed.keys));

    switch (leaving.way) {
    case WayOut::RowClick: {
        QAbstractItemView& list = w.listView();
        // Clicks the middle of row 1 inside the viewport, as a real click would. The assertion
        // confirms the selection actually moved before the stored value of row 0 is checked.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(w.recordList().index(1, 0)).center());
        ASSERT_EQ(w.selectedRow(), 1);
        break;
    }
    case WayOut::Tab:
        // Tab steps through the picker's sections before it leaves the picker.
        for (int i = 0; i < 3 && picker->hasFocus(); ++i)
            QTest::keyClick(picker, Qt::Key_Tab);
        ASSERT_FALSE(picker->hasFocus());
        break;
    case WayOut::SaveButton:
        QTest::mouseClick(button("ButtonDatensatzAendern"), Qt::LeftButton);
        break;
    case WayOut::SaveMenu:
        w.findChild<QAction*>("MenuDatensaetzeSpeichern")->trigger();
        break;
    case WayOut::Close:
        // The save question is answered yes, so closing writes the file.
        prompts.expectQuestion("Soll die Datensatz-Liste gespeichert werden?", true);
        EXPECT_TRUE(w.close());
        break;
    }

    // Row 0 is still Adler in every case, even after RowClick selects row 1.
    EXPECT_EQ(field(0, Field::Geburtstag), QString::fromLatin1(typed.stored));
    // Only the three saving ways write daten.kx and clear the changed state. Leaving by row click
    // or Tab only updates the record in memory.
    if (leaving.way != WayOut::RowClick && leaving.way != WayOut::Tab) {
        EXPECT_TRUE(data.read("daten.kx").contains(typed.stored));
        EXPECT_FALSE(w.listChanged());
    }
}

INSTANTIATE_TEST_SUITE_P(TypedAndLeft, TypedDateFixture,
                         ::testing::Combine(::testing::ValuesIn(kTypedDates), ::testing::ValuesIn(kWaysOut)),
                         [](const auto& info) {
                             // Test names join the two case names, for example
                             // "LoneDayByRowClick".
                             return std::string(std::get<0>(info.param).name) + "By" + std::get<1>(info.param).name;
                         });

// Page 0 shows the name editor and page 1 hides it. After New or Copy, the focus may go only to a
// visible widget. On page 0 it goes to the surname editor, which takes the "qq". On page 1 it
// stays on the list, and the keys change no record.
TEST_F(EditingFixture, KeysAfterNewOrCopyGoOnlyIntoAVisibleEditor)
{
    struct Case
    {
        int page;
        const char* command;
        bool typedIntoName; // the name editor is on the page shown and takes the keys
    };
    const Case cases[] = {
        {1, "ButtonNeuerDatensatz", false}, {1, "ButtonDatensatzKopieren", false},
        {1, "MenuNeuerDatensatz", false},   {1, "MenuDatensatzKopieren", false},
        {0, "ButtonNeuerDatensatz", true},  {0, "ButtonDatensatzKopieren", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " on page " << c.page);
        MainWindow& w = loaded(kThree);
        w.editorPanel().setCurrentIndex(c.page);
        // Names without a button are menu actions, since button() returns null for them.
        if (auto* commandButton = button(c.command))
            QTest::mouseClick(commandButton, Qt::LeftButton);
        else
            w.findChild<QAction*>(c.command)->trigger();
        // A snapshot taken right after the command, used to check that the keys on page 1 changed
        // nothing.
        const QList<AddressRecord> afterCommand = w.recordList().records();
        const QString name = field(w.selectedRow(), Field::NachnameFirma);

        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->isVisible()) << focused->objectName().toStdString();
        QTest::keyClicks(focused, QStringLiteral("qq"));
        // The save commits the focused editor's text, so the "qq" reaches the record without a
        // focus change.
        w.findChild<QAction*>("MenuDatensaetzeSpeichern")->trigger(); // takes what the focused editor holds

        if (c.typedIntoName) {
            EXPECT_EQ(focused, editor(Field::NachnameFirma));
            EXPECT_EQ(field(w.selectedRow(), Field::NachnameFirma), name + QStringLiteral("qq"));
        } else {
            EXPECT_EQ(focused, &w.listView());
            EXPECT_EQ(text(Field::NachnameFirma)->text(), name);
            EXPECT_TRUE(w.recordList().records() == afterCommand);
        }
        window.reset();
    }
}

// Each case stores the same value in the birthday, Jahrestag and Todestag. Unreadable values
// ("2004-7-9", "1995-02-30") and "1900-01-01" show as empty pickers and are stored back as
// "1900-01-01".
TEST_F(EditingFixture, DatePickersShowNoDateAsAnEmptyFieldAndStoreWhatTheyShow)
{
    clock.setToday(QDate(2026, 3, 10));
    const struct
    {
        const char* stored;
        const char* shownAsBirthday; // the birthday hides the year 1604
        const char* shownElsewhere;
        const char* afterVisit;
        const char* age;
        const char* daysToNext;
    } cases[] = {
        {"", "", "", "1900-01-01", "", ""},
        {"1900-01-01", "", "", "1900-01-01", "", ""},
        {"2004-7-9", "", "", "1900-01-01", "", ""},   // one-digit month and day: unreadable
        {"1995-02-30", "", "", "1900-01-01", "", ""}, // no such day
        {"1995-06-17", "17.06.1995", "17.06.1995", "1995-06-17", "(30)", "(99)"},
        {"1604-03-12", "12.03.", "12.03.1604", "1604-03-12", "", "(2)"},
    };
    QByteArray database;
    for (const auto& c : cases)
        database += row(
            {"Adler", "", "", "", "", "", "", "", "", "", "", "", "", c.stored, "", "", "", c.stored, "", c.stored});
    MainWindow& w = loaded(database);
    for (int r = 0; r < int(std::size(cases)); ++r) {
        const auto& c = cases[r];
        SCOPED_TRACE(testing::Message() << "stored \"" << c.stored << "\"");
        w.listView().setCurrentIndex(w.recordList().index(r, 0));
        for (int number : {int(Field::Geburtstag), int(Field::Jahrestag), int(Field::Todestag)}) {
            auto* picker = qobject_cast<DateField*>(editor(number));
            ASSERT_NE(picker, nullptr);
            const QString shown =
                QString::fromLatin1(number == Field::Geburtstag ? c.shownAsBirthday : c.shownElsewhere);
            // The birthday hides 1604 and shows "12.03."; the other pickers show the full date
            // with that year.
            EXPECT_EQ(picker->text().trimmed(), shown) << number;
            EXPECT_EQ(picker->isEmpty(), shown.isEmpty()) << number;
            // Each picker's object name and accessible name come from the field's description.
            EXPECT_EQ(picker->objectName(), Field::describe(number).editorName);
            EXPECT_EQ(picker->accessibleName(), Field::describe(number).caption);
        }
        EXPECT_EQ(ageField("EditAlter")->text(), QString::fromLatin1(c.age));
        EXPECT_EQ(ageField("EditNochTage")->text(), QString::fromLatin1(c.daysToNext));
        for (int number : {int(Field::Geburtstag), int(Field::Jahrestag), int(Field::Todestag)}) {
            visit(number);
            EXPECT_EQ(field(r, number), QString::fromLatin1(c.afterVisit)) << number;
        }
    }
}

// Each action runs on each of the three date pickers. The birthday sits on page 0 and the other
// two on page 1. Up or Down on an empty picker gives today's date, 2026-03-10. Up on 1995-06-17
// gives 1995-06-18. Deleting the text or using the clear button empties the picker, which is
// stored as "1900-01-01".
TEST_F(EditingFixture, AnEmptyDateTakesATypedOrSteppedDateAndEmptiesAgain)
{
    clock.setToday(QDate(2026, 3, 10));
    struct Case
    {
        const char* name;
        const char* stored;
        std::function<void(DateField*, QWidget* window)> act;
        const char* written;
    };
    const Case cases[] = {
        {"typed with dots", "", [](DateField* p, QWidget*) { QTest::keyClicks(p, QStringLiteral("15.03.1980")); },
         "1980-03-15"},
        {"typed short with dots", "1995-06-17",
         [](DateField* p, QWidget*) {
             p->setSelectedSection(QDateTimeEdit::DaySection);
             QTest::keyClicks(p, QStringLiteral("3.6.1980"));
         },
         "1980-06-03"},
        {"typed digits only", "", [](DateField* p, QWidget*) { QTest::keyClicks(p, QStringLiteral("07111975")); },
         "1975-11-07"},
        {"up key", "", [](DateField* p, QWidget*) { QTest::keyClick(p, Qt::Key_Up); }, "2026-03-10"},
        {"down key", "", [](DateField* p, QWidget*) { QTest::keyClick(p, Qt::Key_Down); }, "2026-03-10"},
        {"up key on a date", "1995-06-17", [](DateField* p, QWidget*) { QTest::keyClick(p, Qt::Key_Up); },
         "1995-06-18"},
        {"text deleted", "1995-06-17",
         [](DateField* p, QWidget*) {
             p->selectAll();
             QTest::keyClick(p, Qt::Key_Backspace);
         },
         "1900-01-01"},
        {"clear button", "1995-06-17",
         [](DateField* p, QWidget* window) {
             // The clear button's object name ends in the field number. The test puts that number
             // into the picker's "field" property so the action can find the button.
             window->findChild<QToolButton*>(QStringLiteral("ButtonDatumLoeschen%1").arg(p->property("field").toInt()))
                 ->click();
         },
         "1900-01-01"},
    };
    for (int number : {int(Field::Geburtstag), int(Field::Jahrestag), int(Field::Todestag)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " in field " << number);
            QStringList fields = {"Adler"};
            fields.resize(30);
            fields[number - 1] = QString::fromLatin1(c.stored);
            MainWindow& w = loaded(row(fields));
            w.editorPanel().setCurrentIndex(number == Field::Geburtstag ? 0 : 1);
            auto* picker = qobject_cast<DateField*>(editor(number));
            // Set by the test only for the clear-button action above.
            picker->setProperty("field", number);
            picker->setFocus(Qt::TabFocusReason);
            c.act(picker, &w);
            // Leaving by Tab, as a user does: through the sections of a date, at once from an empty field.
            for (int i = 0; i < 3 && picker->hasFocus(); ++i)
                QTest::keyClick(picker, Qt::Key_Tab);
            ASSERT_FALSE(picker->hasFocus());
            EXPECT_EQ(field(0, number), QString::fromLatin1(c.written));
            // The picker reports empty exactly when the stored value is the empty form
            // "1900-01-01".
            EXPECT_EQ(picker->isEmpty(), c.written == std::string_view("1900-01-01"));
            window.reset();
        }
    }
}

// The calendar opens on the month of the stored date, or on today's month when the date is empty.
// A date without a year (1604) opens in the current year, and the picked day keeps the year 1604.
// Right moves one day, Left one day back, Down seven days, and Escape keeps the old date. From
// 1604-02-29, Right gives 1604-03-01.
TEST_F(EditingFixture, TheCalendarOpensOnThePageToPickFrom)
{
    clock.setToday(QDate(2026, 3, 10));
    const struct
    {
        const char* stored;
        bool byMouse; // the calendar button, else F4
        int year;
        int month;
        Qt::Key key; // then Return, unless Escape
        const char* written;
        const char* shown;
    } cases[] = {
        {"", false, 2026, 3, Qt::Key_Right, "2026-03-11", "11.03.2026"}, // today's month, today selected
        {"", true, 2026, 3, Qt::Key_Left, "2026-03-09", "09.03.2026"},
        {"1995-06-17", true, 1995, 6, Qt::Key_Right, "1995-06-18", "18.06.1995"},
        {"1995-06-17", false, 1995, 6, Qt::Key_Escape, "1995-06-17", "17.06.1995"},
        {"1604-03-12", false, 2026, 3, Qt::Key_Right, "1604-03-13", "13.03."}, // this year, not 1604
        {"1604-03-12", true, 2026, 3, Qt::Key_Down, "1604-03-19", "19.03."},
        {"1604-02-29", false, 2026, 2, Qt::Key_Right, "1604-03-01", "01.03."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored \"" << c.stored << "\"" << (c.byMouse ? " by mouse" : " by F4"));
        MainWindow& w = loaded(row({"Adler", "", "", "", "", "", "", "", "", "", "", "", "", c.stored}));
        auto* picker = qobject_cast<DateField*>(editor(Field::Geburtstag));
        if (c.byMouse) {
            // Finds the arrow part of the picker by asking the style for the combo-box arrow
            // rectangle, then clicks its center.
            QStyleOptionComboBox option;
            option.initFrom(picker);
            option.editable = true;
            option.subControls = QStyle::SC_All;
            const QRect button =
                picker->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, picker);
            QTest::mouseClick(picker, Qt::LeftButton, {}, button.center());
        } else {
            picker->setFocus(Qt::TabFocusReason);
            // F4 opens the calendar popup from the keyboard.
            QTest::keyClick(picker, Qt::Key_F4);
        }
        QCalendarWidget* calendar = picker->calendar();
        ASSERT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->yearShown(), c.year);
        EXPECT_EQ(calendar->monthShown(), c.month);
        // Keys go to the calendar's focus proxy when it has one, otherwise to the calendar itself.
        QWidget* days = calendar->focusProxy() ? calendar->focusProxy() : calendar;
        QTest::keyClick(days, c.key);
        if (c.key != Qt::Key_Escape)
            QTest::keyClick(days, Qt::Key_Return);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(picker->text(), QString::fromLatin1(c.shown));
        // The no-year box is ticked exactly when the stored birthday has the year 1604.
        EXPECT_EQ(w.findChild<QCheckBox*>("CheckBoxGeburtstagOhneJahr")->isChecked(),
                  QByteArray(c.stored).startsWith("1604"));
        // The picked date reaches the record only once the picker loses focus.
        w.listView().setFocus(Qt::TabFocusReason);
        EXPECT_EQ(field(0, Field::Geburtstag), QString::fromLatin1(c.written));
        window.reset();
    }
}
