#pragma once

#include "AppPaths.h"
#include "config/Settings.h"
#include "records/BackupRestore.h"
#include "records/ColumnSort.h"
#include "records/DatabaseStore.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class AddressRecord;
class BirthdayCommands;
class MailCommands;
class OutputCommands;
class ClipboardCommands;
class HelpCommands;
class SearchCommands;
class WebLookUpCommands;
class Clipboard;
class Printer;
class Spreadsheet;
class QAbstractButton;
class Clock;
class FolderLock;
class DesktopOpener;
class DialogRunner;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeView;
class RecordEditorPanel;
class RecordListModel;
class ConfigDialog;
class UserPrompts;

// The main window: the record list with its commands, the start-up sequence and the close handling.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    struct Services
    {
        UserPrompts& prompts;
        Clock& clock;
        DesktopOpener& opener;
        DialogRunner& dialogs;
        Printer& printer;
        Spreadsheet& spreadsheet;
        Clipboard& clipboard;
    };

    struct LaunchOptions
    {
        QString programDirectory;
        QString dataDirOverride;
        QString firstArgument; // "g" in any case starts the birthday reminder
    };

    enum class StartupResult
    {
        Running,
        EndProgram
    };

    MainWindow(Services services, LaunchOptions options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; runs once, when the window is first shown. EndProgram means a message
    // saying so has been shown and nothing further may run.
    StartupResult startUp();

    // Loads the database file into the list (run once by start-up). False when the program must end.
    bool loadList();
    // Writes the list to the database file; false (with the reason in error) when it could not.
    bool writeList(QString* error, DatabaseStore::Overwrite overwrite);
    // "Abspeichern": rotate the backups, then write. False when the list could not be saved.
    bool saveList();
    void requestQuit();

    // The record commands.
    void newRecord();
    void copyRecord();
    void deleteRecord();
    // Fills the age fields from the editor's birthday and date of death.
    void fillAges();
    // Writes the list and the last result tables into the data folder, ";" between columns.
    void writeDebugDump();
    void backUpData();
    void restoreData();
    void openConfiguration();
    void runBirthdayCheck();
    void makeBirthdayList();
    void composeMail();

    // The operation lock: closes and opens the command buttons. A command holds it through an
    // OperationLock, which reopens it however the command ends.
    void lockCommands();
    void unlockCommands();
    bool commandsLocked() const { return !m_commandsOpen; }

    RecordListModel& recordList() const { return *m_model; }
    QTreeView& listView() const { return *m_listView; }
    RecordEditorPanel& editorPanel() const { return *m_editor; }
    ConfigDialog& configDialog() const { return *m_configDialog; }
    BirthdayCommands& birthdays() const { return *m_birthdays; }
    MailCommands& mail() const { return *m_mail; }
    OutputCommands& output() const { return *m_output; }
    SearchCommands& search() const { return *m_search; }
    WebLookUpCommands& webLookUps() const { return *m_webLookUps; }
    HelpCommands& help() const { return *m_help; }
    ClipboardCommands& clipboard() const { return *m_clipboard; }
    // The selected row, or -1.
    int selectedRow() const;
    const AppPaths& paths() const { return m_paths; }
    const LaunchOptions& launchOptions() const { return m_options; }
    const Settings& settings() const { return m_settings; }
    QString statusText() const;
    void setStatus(const QString& text);
    // For commands on the selected record: true when a row is selected; otherwise says so and gives the
    // list the focus.
    bool requireSelection();
    // The end of a command: its status text, the lock opened, the list focused.
    void finishCommand(const QString& status);
    // More about the status, shown when the pointer rests on it (the reason of a failure).
    void statusLabelToolTip(const QString& text);
    // Adds records at their sorted places and selects the last one, as new records: the list counts as
    // changed.
    void insertRecordsAndSelect(const QList<AddressRecord>& records);
    // A chosen link: into the editor and at once into field 17 of the selected row; the list changed. A path
    // the editor would refuse is not taken; the status line says why.
    void setLink(const QString& path);
    // Selects row in the list, which fills the editors, and scrolls it into view.
    void selectRow(int row);
    bool listChanged() const { return m_listChanged; }
    bool commandsOpen() const { return m_commandsOpen; }
    bool oldFormatLoaded() const;

    // Restores the position remembered at the last close, when the screen density is the same.
    void restorePlacement();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    QPushButton* commandButton(const QString& text, const char* name, void (MainWindow::*handler)());
    QPushButton* commandButton(const QString& text, const char* name, std::function<void()> handler);
    void buildMenu();
    void hideSwitchedOffCommands();
    void showSelectedRecord();
    void editorEntered(int field);
    void editorLeft(int field);
    // A menu entry takes no focus, so the value being typed is written before a command reads the list.
    void commitFocusedEditor();
    // Runs a command of a helper after writing the value being typed into the list.
    template <typename Commands> void run(Commands* commands, void (Commands::*command)())
    {
        commitFocusedEditor();
        (commands->*command)();
    }
    void headerClicked(int section);
    BackupRestore backupRestore();
    void applySettings();
    void showCount(bool pending = false);
    void setListChanged(bool changed);
    void selectAfterChange(int row);
    // After a record is added: the name editor, when the user can see it, else the list.
    void focusNameEditor();
    void updateSaveButton();
    void writeColumnWidths();
    // Ends the program at once: no later step and no close handling runs.
    void endProgram();
    // The birthday check that start-up runs: the reminder for "g", else the automatic one.
    void startUpCheck();

    Services m_services;
    LaunchOptions m_options;
    AppPaths m_paths;
    Settings m_settings;
    std::unique_ptr<FolderLock> m_lock;
    std::unique_ptr<DatabaseStore> m_store;

    RecordListModel* m_model = nullptr;
    RecordEditorPanel* m_editor = nullptr;
    ConfigDialog* m_configDialog = nullptr;
    BirthdayCommands* m_birthdays = nullptr;
    MailCommands* m_mail = nullptr;
    OutputCommands* m_output = nullptr;
    SearchCommands* m_search = nullptr;
    WebLookUpCommands* m_webLookUps = nullptr;
    HelpCommands* m_help = nullptr;
    ClipboardCommands* m_clipboard = nullptr;
    ColumnSort::ClickState m_columnClicks;
    QTreeView* m_listView = nullptr;
    QGroupBox* m_listGroup = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QFrame* m_strip = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_quitButton = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_debugButton = nullptr;
    // Every button the operation lock closes, in its order; "Abspeichern" among them.
    QList<QAbstractButton*> m_lockedButtons;
    QHash<QString, QList<QObject*>> m_switchable; // Funktionsaktivierung key -> its button and menu entry

    bool m_listChanged = false;
    bool m_commandsOpen = false;
    bool m_started = false;
    bool m_settingsRead = false;
    bool m_listLoaded = false; // the database has been read completely
    bool m_ending = false;
};
