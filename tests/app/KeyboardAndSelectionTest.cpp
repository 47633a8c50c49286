/*
 * Drives the main window's keyboard shortcuts, menu access keys, list context menu and list
 * selection through real key and mouse events, each test loading the three-record file kThree into
 * a freshly shown window. KeyFixture focuses the list after loading, because press() sends keys to
 * whichever widget has focus. The kKeys table pairs each menu entry's object name with its
 * expected shortcut, an optional setup step and a check that the command ran. The locked-commands
 * test reuses the same table to show that, while commands are locked, none of those keys does
 * anything.
 */
#include "app/RecordEditorPanel.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"
#include "support/MainWindowHarness.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace {

// Builds one line of the database file: the fields are padded with empty strings to 30, joined
// with '|', encoded by cp1252 and ended with CRLF; row({"Adler", "Zoe"}) gives "Adler|Zoe"
// followed by 28 more '|' (29 in all) and "\r\n".
QByteArray row(QStringList fields)
{
    fields.resize(30);
    return cp1252(fields.join(u'|')) + "\r\n";
}

// Three records sorted by surname, so names() after a command shows exactly where a new, copied or
// deleted record went.
const QByteArray kThree = row({"Adler", "Zoe"}) + row({"Becker", "Ben"}) + row({"Krause", "Kai"});

struct KeyFixture : MainWindowHarness
{
    // Runs before each test body, so both settings are in place before loaded() shows a window.
    KeyFixture()
    {
        dialogs.tolerate({});
        config("Geburtstags-Check", "AutostartCheck", "0");
    }
    // With the list focused, as keys to the list expect.
    MainWindow& loaded(const QByteArray& database)
    {
        MainWindow& w = shownWith(database);
        // With the list focused, Delete reaches the delete command; with an editor focused the key
        // edits text instead, as EntfInAnEditorDeletesCharactersNeverTheRecord checks.
        w.listView().setFocus();
        return w;
    }
    // qobject_cast yields null when the field's editor is not a QLineEdit, such as a date or check
    // box editor, so this is for text fields like Vorname.
    QLineEdit* text(int field) const { return qobject_cast<QLineEdit*>(window->editorPanel().editor(field)); }
    // Reads Nachname/Firma of every row in list order; kThree gives {"Adler", "Becker", "Krause"}.
    QStringList names() const
    {
        QStringList result;
        for (int r = 0; r < window->recordList().rowCount(); ++r)
            result.append(window->recordList().record(r).field(Field::NachnameFirma));
        return result;
    }
    // Keys as the user presses them: to whatever has the focus.
    static void press(const QKeySequence& keys) { QTest::keySequence(QApplication::focusWidget(), keys); }
};

// entry is the QAction's object name and keys the shortcut it must carry; ran checks the command's
// effect; before, empty by default, prepares state or scripts the prompt or dialog the command
// raises.
struct KeyCase
{
    const char* entry;
    QKeySequence keys;
    std::function<void(KeyFixture&)> ran; // checks that the entry's command ran
    std::function<void(KeyFixture&)> before = {};
};

// The checks assume the command acts on row 0, the record selected after loading: delete removes
// Adler, and copy puts a second Adler beside it.
const KeyCase kKeys[] = {
    {"MenuNeuerDatensatz", QKeySequence(Qt::CTRL | Qt::Key_N),
     [](KeyFixture& f) {
         // The new record is appended at the end with an empty surname.
         EXPECT_EQ(f.names(), QStringList({"Adler", "Becker", "Krause", ""}));
     }},
    {"MenuDatensatzKopieren", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
     [](KeyFixture& f) {
         EXPECT_EQ(f.names(), QStringList({"Adler", "Adler", "Becker", "Krause"}));
     }},
    {"MenuDatensatzLoeschen", QKeySequence(Qt::Key_Delete),
     [](KeyFixture& f) {
         // Delete asks first; the before step answers the question with true, so Adler is gone.
         EXPECT_EQ(f.names(), QStringList({"Becker", "Krause"}));
     },
     [](KeyFixture& f) { f.prompts.expectQuestion("wirklich gelöscht werden?\nAdler, Zoe", true); }},
    {"Suche1", QKeySequence(Qt::CTRL | Qt::Key_F),
     [](KeyFixture& f) { EXPECT_EQ(f.dialogs.shown, QStringList({"TOKBottomDlg4"})); },
     [](KeyFixture& f) { f.dialogs.expect("TOKBottomDlg4", [](QDialog& d) { d.reject(); }); }},
    // Pressed while typing: what is typed is saved with the rest.
    {"MenuDatensaetzeSpeichern", QKeySequence(Qt::CTRL | Qt::Key_S),
     [](KeyFixture& f) { EXPECT_TRUE(f.data.read("daten.kx").contains("Zoe noch im Editor")); },
     [](KeyFixture& f) {
         // The selected record's Vorname editor holds "Zoe"; End, then typing, appends to it, and
         // Ctrl+S is pressed while this editor still has focus, so the save must include the
         // unfinished edit.
         f.text(Field::Vorname)->setFocus();
         QTest::keyClick(f.text(Field::Vorname), Qt::Key_End);
         QTest::keyClicks(f.text(Field::Vorname), QStringLiteral(" noch im Editor"));
     }},
    {"DatensatzlisteDrucken1", QKeySequence(Qt::CTRL | Qt::Key_P),
     [](KeyFixture& f) {
         ASSERT_EQ(f.printer.jobs.size(), 1);
         // Krause is the last row and not the selected one, so finding it shows the whole list was
         // printed.
         EXPECT_TRUE(f.printer.jobs.first().lines.join(u'\n').contains(QStringLiteral("Krause"))); // the whole list
     }},
    {"Anleitung1", QKeySequence(Qt::Key_F1),
     [](KeyFixture& f) {
         ASSERT_EQ(f.opener.opened.size(), 1);
         EXPECT_EQ(f.opener.opened.first().toLocalFile(), f.program.file("anleitung.htm"));
     }},
    {"MenuDateiBeenden", QKeySequence(Qt::CTRL | Qt::Key_Q),
     [](KeyFixture& f) { EXPECT_FALSE(f.window->isVisible()); }},
};

} // namespace

TEST_F(KeyFixture, EveryShortcutRunsItsEntryAndTheMenuShowsIt)
{
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.entry);
        // Each case gets a freshly loaded window, because the commands change, print, open or
        // close it.
        MainWindow& w = loaded(kThree);
        QAction* entry = w.findChild<QAction*>(c.entry);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->shortcut(), c.keys); // the menu shows the keys beside the entry
        if (c.before)
            c.before(*this);
        press(c.keys);
        c.ran(*this);
        // Drops the window, so the next loaded() starts again from kThree.
        window.reset();
    }
}

TEST_F(KeyFixture, EntfInAnEditorDeletesCharactersNeverTheRecord)
{
    MainWindow& w = loaded(kThree);
    // A text, a date and a check box: none of them hands the key to the list's command.
    for (const int field : {int(Field::Vorname), int(Field::Geburtstag), int(Field::GeburtstagDeaktiviert)}) {
        SCOPED_TRACE(field);
        w.editorPanel().editor(field)->setFocus();
        if (field == Field::Vorname) {
            // With no selection, Delete removes a single character; at cursor 0 that is the 'Z' of
            // "Zoe", leaving "oe".
            text(field)->deselect();
            text(field)->setCursorPosition(0);
        }
        // The date and check box editors get the same key and must keep it from the list's delete
        // command.
        press(QKeySequence(Qt::Key_Delete));
    }
    EXPECT_EQ(text(Field::Vorname)->text(), QStringLiteral("oe"));
    EXPECT_EQ(names(), QStringList({"Adler", "Becker", "Krause"})); // and no question was asked
}

TEST_F(KeyFixture, KeysWaitForARunningOperationWhileMenuEntriesDoNot)
{
    MainWindow& w = loaded(kThree);
    ASSERT_EQ(QApplication::activeWindow(), &w); // else no key could reach the window and nothing could fail

    // Nothing changed: the save keys leave the file and its backups alone.
    press(QKeySequence(Qt::CTRL | Qt::Key_S));
    // No daten1.bak means Ctrl+S on an unmodified list wrote no backup.
    EXPECT_FALSE(data.exists("daten1.bak"));

    w.lockCommands(); // as while an operation lets window events run behind a message or a transfer
    for (const KeyCase& c : kKeys) {
        // Focus goes back to the list before each key, since an earlier key could have moved it;
        // with the lock set, none of the eight keys may act.
        w.listView().setFocus();
        press(c.keys);
    }
    // Each check matches one kind of effect in kKeys: list contents, closing, printing and opening
    // the manual.
    EXPECT_EQ(names(), QStringList({"Adler", "Becker", "Krause"}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty()); // and no question: the scripted prompts fail on any

    // A menu entry runs its operation whatever the buttons say; its end opens the lock for the keys again.
    w.findChild<QAction*>("MenuNeuerDatensatz")->trigger();
    // The menu entry ran despite the lock: 3 rows became 4.
    EXPECT_EQ(w.recordList().rowCount(), 4);
    EXPECT_TRUE(w.commandsOpen());
    // The entry's end lifted the lock, so Ctrl+N now acts too and the list reaches 5 rows.
    press(QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(w.recordList().rowCount(), 5);
}

TEST_F(KeyFixture, EveryMenuEntryHasAnAccessKeyOfItsOwn)
{
    MainWindow& w = loaded(kThree);
    // Groups are checked separately: the menu bar titles, the list's context menu and each
    // drop-down menu; an access key only has to be unique within its group.
    QList<QList<QAction*>> menus = {w.menuBar()->actions(), w.listView().actions()};
    for (QAction* menu : w.menuBar()->actions())
        menus.append(menu->menu()->actions());
    for (const QList<QAction*>& entries : std::as_const(menus)) {
        QList<QKeySequence> taken;
        for (QAction* entry : entries) {
            if (entry->isSeparator())
                continue;
            // QKeySequence::mnemonic reads the key marked by '&' in the text, or is empty if there
            // is none.
            const QKeySequence key = QKeySequence::mnemonic(entry->text());
            EXPECT_FALSE(key.isEmpty()) << entry->text().toStdString();
            EXPECT_FALSE(taken.contains(key)) << entry->text().toStdString() << " shares its access key";
            taken.append(key);
        }
    }
}

TEST_F(KeyFixture, TheListsContextMenuIsTheMenuBarsRecordCommands)
{
    // Written before loading, so the window starts with the delete entry switched off.
    config("Funktionsaktivierung", "DatensatzlisteLoeschen", "0");
    MainWindow& w = loaded(kThree);
    QTreeView& list = w.listView();
    // With ActionsContextMenu, the view's actions() are its right-click menu, so reading them
    // reads the menu.
    EXPECT_EQ(list.contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList entries;
    for (QAction* entry : list.actions()) {
        if (entry->isSeparator()) {
            entries << QStringLiteral("-");
            continue;
        }
        entries << entry->objectName();
        // The menu bar's own entry, not a copy: a feature switch hides both at once.
        EXPECT_EQ(w.findChildren<QAction*>(entry->objectName()), QList<QAction*>({entry}));
    }
    EXPECT_EQ(entries, QStringList({"MenuNeuerDatensatz", "MenuDatensatzKopieren", "MenuDatensatzLoeschen", "-",
                                    "DatensatzExportTextdatei1", "DatensatzDrucken1", "InZwischenablageAlleInfos1",
                                    "InZwischenablageAdressdaten1", "eMailverfassen1"}));
    // The switched-off entry is hidden, yet still listed among the list's actions.
    EXPECT_FALSE(w.findChild<QAction*>("MenuDatensatzLoeschen")->isVisible());
    press(QKeySequence(Qt::Key_Delete)); // switched off: its key does nothing either
    EXPECT_EQ(w.recordList().rowCount(), 3);

    list.actions().at(entries.indexOf("InZwischenablageAlleInfos1"))->trigger();
    EXPECT_EQ(w.statusText(), QStringLiteral("Datensatz erfolgreich in Zwischenablage kopiert!"));
}

TEST_F(KeyFixture, NoGestureLeavesTheListWithoutASelection)
{
    enum class Gesture
    {
        ClickBelowTheRows,
        CtrlClickOnTheSelectedRow,
        CtrlSpace,
        RightClickBelowTheRows,
    };
    const std::pair<Gesture, const char*> gestures[] = {
        {Gesture::ClickBelowTheRows, "click below the rows"},
        {Gesture::CtrlClickOnTheSelectedRow, "Ctrl+click on the selected row"},
        {Gesture::CtrlSpace, "Ctrl+Space"},
        {Gesture::RightClickBelowTheRows, "right click below the rows"},
    };
    for (const auto& [gesture, name] : gestures) {
        SCOPED_TRACE(name);
        MainWindow& w = loaded(kThree);
        QTreeView& list = w.listView();
        QWidget* viewport = list.viewport();
        w.selectRow(1);
        // A point 4 pixels above the viewport's bottom edge; the assertion confirms that no row
        // reaches it when there are three records.
        const QPoint below(10, viewport->height() - 4);
        ASSERT_FALSE(list.indexAt(below).isValid());
        // Each gesture is one that can clear or toggle a view's selection; afterwards row 1 must
        // still be selected.
        switch (gesture) {
        case Gesture::ClickBelowTheRows:
            QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
            break;
        case Gesture::CtrlClickOnTheSelectedRow:
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier,
                              list.visualRect(w.recordList().index(1, 0)).center());
            break;
        case Gesture::CtrlSpace:
            QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
            break;
        case Gesture::RightClickBelowTheRows:
            QTest::mousePress(viewport, Qt::RightButton, {}, below);
            QTest::mouseRelease(viewport, Qt::RightButton, {}, below);
            break;
        }
        EXPECT_EQ(w.selectedRow(), 1);

        // The editors go on writing into that record: clicking one brings no message.
        QTest::mouseClick(text(Field::Vorname), Qt::LeftButton);
        QTest::keyClick(text(Field::Vorname), Qt::Key_End);
        QTest::keyClicks(text(Field::Vorname), QStringLiteral("jamin"));
        list.setFocus();
        EXPECT_EQ(w.recordList().record(1).field(Field::Vorname), QStringLiteral("Benjamin"));
        window.reset();
    }
}
