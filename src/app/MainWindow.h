#pragma once

#include "AppServices.h"
#include "CommandContext.h"
#include "RecordListView.h"
#include "records/DatabaseStore.h"

#include <QMainWindow>
#include <functional>

class AddressBook;
class AddressRecord;
class BirthdayCommands;
class ClipboardCommands;
class CommandControls;
class ConfigDialog;
class DataCommands;
class SyncCommands;
class DatabaseCommands;
class HelpCommands;
class MailCommands;
class OutputCommands;
class QAbstractButton;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeView;
class RecordCommands;
class RecordEditorPanel;
class RecordListModel;
class RecordListView;
class SearchCommands;
class WebLookUpCommands;

// The main window: the record list with its editors and commands, the start-up sequence and the close
// handling. The commands live in helpers that reach the window only as their CommandContext.
class MainWindow final : public QMainWindow, public CommandContext
{
    Q_OBJECT

public:
    using Services = AppServices;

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
    // "Abspeichern": rotate the backups, then write. False when the list could not be saved.
    bool saveList();
    void requestQuit();

    // Fills the age fields from the editor's birthday and date of death.
    void fillAges();
    // Writes the list and the last result tables into the data folder, ";" between columns.
    void writeDebugDump();
    void openConfiguration();
    void runBirthdayCheck();
    void makeBirthdayList();
    void composeMail();

    RecordListModel& recordList() const;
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
    RecordCommands& recordCommands() const { return *m_records; }
    DataCommands& dataCommands() const { return *m_data; }
    SyncCommands& syncCommands() const { return *m_sync; }
    // Writes the value being typed into the list, before a command reads it.
    void commitFocusedEditor();
    bool listChanged() const;
    bool commandsOpen() const { return m_commandsOpen; }
    bool oldFormatLoaded() const;

    // Restores the position remembered at the last close, when the screen density is the same.
    void restorePlacement();

    // What the commands reach.
    AddressBook& book() const override { return *m_book; }
    const AppServices& services() const override { return m_services; }
    QWidget& window() override { return *this; }
    QString dataDirOverride() const override { return m_options.dataDirOverride; }
    QString statusText() const override;
    void setStatus(const QString& text) override;
    void setStatusDetail(const QString& text) override;
    void finishCommand(const QString& status) override;
    int selectedRow() const override;
    bool requireSelection() override;
    void selectRow(int row) override;
    void focusList() override;
    void showListChange(int row, Focus focus) override;
    void insertRecordsAndSelect(QList<AddressRecord> records) override;
    AddressRecord shownRecord() const override;
    QString shownValue(int field) const override;
    void setLink(const QString& path) override;
    MailSettings mailSettings() const override;
    void lockCommands() override;
    void unlockCommands() override;
    bool commandsLocked() const override { return !m_commandsOpen; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void hideSwitchedOffCommands();
    void showSelectedRecord();
    void editorEntered(int field);
    void editorLeft(int field);
    void applySettings();
    void showCount(bool pending = false);
    // The list can be worked on: read completely, with at least one record.
    bool listReady() const;
    void setListChanged(bool changed);
    void updateSaveButton();
    void writeColumnWidths();
    // Ends the program at once: no later step and no close handling runs.
    void endProgram();
    // The birthday check that start-up runs: the reminder for "g", else the automatic one.
    void startUpCheck();

    Services m_services;
    LaunchOptions m_options;
    AddressBook* m_book;

    RecordEditorPanel* m_editor = nullptr;
    ConfigDialog* m_configDialog = nullptr;
    MailCommands* m_mail = nullptr;
    OutputCommands* m_output = nullptr;
    SearchCommands* m_search = nullptr;
    WebLookUpCommands* m_webLookUps = nullptr;
    HelpCommands* m_help = nullptr;
    ClipboardCommands* m_clipboard = nullptr;
    BirthdayCommands* m_birthdays = nullptr;
    RecordCommands* m_records = nullptr;
    DataCommands* m_data = nullptr;
    SyncCommands* m_sync = nullptr;
    DatabaseCommands* m_database = nullptr;
    RecordListView* m_listView = nullptr;
    QSplitter* m_splitter = nullptr;
    QGroupBox* m_listGroup = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QFrame* m_strip = nullptr;
    QPushButton* m_debugButton = nullptr;
    CommandControls* m_controls = nullptr;

    bool m_commandsOpen = false;
    bool m_started = false;
    bool m_settingsRead = false;
    bool m_ending = false;
};
