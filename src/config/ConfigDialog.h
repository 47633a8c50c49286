#pragma once

#include "ConfigFile.h"
#include "Settings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QComboBox;
class QLineEdit;
class QTabWidget;
class UserPrompts;

// "Konfiguration": the birthday-check options, export file names, mail and CardDAV settings. Its fields are the
// program's working copy of the mail settings for the whole run: OK writes them to config.ini,
// "Abbrechen" (and Escape) reads them back from there, the close box keeps what was typed.
class ConfigDialog final : public QDialog
{
    Q_OBJECT

public:
    // Tries the CardDAV settings without blocking: calls done with the text to show once it knows,
    // from the event loop, possibly after the dialog has closed.
    using ConnectionTest =
        std::function<void(const CardDavSettings& settings, std::function<void(const QString& result)> done)>;

    ConfigDialog(Settings& settings, UserPrompts& prompts, QWidget* parent = nullptr);

    // Without a test the button "Verbindung testen" stays disabled.
    void setConnectionTest(ConnectionTest test);

    void setConfigPath(const QString& path) { m_configPath = path; }
    // Puts the settings' values into the fields (start-up reading).
    void showSettings();
    // The mail settings as they stand in the fields now.
    MailSettings mailSettings() const;
    CardDavSettings cardDavSettings() const;
    ConfigFile::DialogValues values() const;

    // The two buttons' work, callable without showing the dialog.
    void okClicked();
    void cancelClicked();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildMailPage();
    QWidget* buildOtherPage();
    QWidget* buildCardDavPage();
    void testConnection();
    void showTestResult(const QString& text);
    void updateTestButton();
    QLineEdit* labeledEdit(const char* name, const QString& label, class QFormLayout* form, bool readOnly = false);

    Settings& m_settings;
    UserPrompts& m_prompts;
    QString m_configPath;

    QTabWidget* m_pages = nullptr;
    QCheckBox* m_autostart = nullptr;
    QComboBox* m_daysBefore = nullptr;
    QComboBox* m_daysAfter = nullptr;
    QLineEdit* m_files[9] = {};
    QLineEdit* m_separator = nullptr;
    QLineEdit* m_subject = nullptr;
    QLineEdit* m_bodies[5] = {};
    QLineEdit* m_copy = nullptr;
    QLineEdit* m_blindCopy = nullptr;
    QCheckBox* m_external = nullptr;
    QLineEdit* m_senderName = nullptr;
    QLineEdit* m_sender = nullptr;
    QLineEdit* m_replyTo = nullptr;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_account = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_davServer = nullptr;
    QLineEdit* m_davUser = nullptr;
    QLineEdit* m_davPassword = nullptr;
    QCheckBox* m_davAutomatic = nullptr;
    QPushButton* m_testButton = nullptr;
    QLabel* m_testResult = nullptr;

    ConnectionTest m_connectionTest;
    bool m_testRunning = false;
    int m_testRun = 0; // which click an answer belongs to
};
