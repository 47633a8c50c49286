#pragma once

#include "AppPaths.h"
#include "config/Settings.h"

#include <QMainWindow>

#include <memory>

class Clock;
class DatabaseStore;
class DesktopOpener;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeView;
class RecordListModel;
class UserPrompts;

// The main window: the record list with its commands, the start-up sequence and the close handling.
class TForm1 final : public QMainWindow
{
    Q_OBJECT

public:
    struct Services
    {
        UserPrompts& prompts;
        Clock& clock;
        DesktopOpener& opener;
    };

    struct LaunchOptions
    {
        QString programDirectory;
        QString dataDirOverride;
        QString firstArgument; // "g" in any case starts the birthday reminder
    };

    enum class StartupResult { Running, EndProgram };

    TForm1(Services services, LaunchOptions options, QWidget* parent = nullptr);
    ~TForm1() override;

    // The start-up sequence; runs once, when the window is first shown. EndProgram means a message
    // saying so has been shown and nothing further may run.
    StartupResult startUp();

    // Loads the database file into the list (run once by start-up). False when the program must end.
    bool ButtonDatenEinlesen();
    // Writes the list to the database file; false (with the reason in error) when it could not.
    bool ButtonDatenSchreiben(QString* error);
    // "Abspeichern": rotate the backups, then write. False when the list could not be saved.
    bool ButtonDatensatzAendernClick();
    void ButtonBeendenClick();

    // The operation lock: closes and opens the command buttons.
    void ButtonSetButtonsZu();
    void ButtonSetButtonsAuf();

    RecordListModel& recordList() const { return *m_model; }
    QTreeView& listView() const { return *m_listView; }
    const AppPaths& paths() const { return m_paths; }
    const Settings& settings() const { return m_settings; }
    QString statusText() const;
    bool listeGeaendert() const { return m_listeGeaendert; }
    bool buttonsAuf() const { return m_buttonsAuf; }
    bool oldFormatLoaded() const;

    // Restores the position remembered at the last close, when the screen density is the same.
    void restorePlacement();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void buildMenu();
    void applySettings();
    void setStatus(const QString& text);
    void showCount(bool pending = false);
    void selectRow(int row);
    void setListeGeaendert(bool changed);
    void updateSaveButton();
    void writeColumnWidths();
    void storePlacement();
    // Ends the program at once: no later step and no close handling runs.
    void endProgram();

    Services m_services;
    LaunchOptions m_options;
    AppPaths m_paths;
    Settings m_settings;
    std::unique_ptr<DatabaseStore> m_store;

    RecordListModel* m_model = nullptr;
    QTreeView* m_listView = nullptr;
    QGroupBox* m_listGroup = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QFrame* m_strip = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_quitButton = nullptr;
    QAction* m_saveAction = nullptr;

    bool m_listeGeaendert = false;
    bool m_buttonsAuf = false;
    bool m_started = false;
    bool m_settingsRead = false;
    bool m_ending = false;
};
