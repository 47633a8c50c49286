#pragma once

#include "MailSender.h"

#include <QDialog>

class Clock;
class DialogRunner;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ConfigDialog;
class UserPrompts;

// The mail window: one mail with recipients, subject, body and attachments, sent over SMTP (after a
// POP3 login) with every attempt written to the mail log. The window stays usable while a mail goes
// out; its buttons are closed until the attempt has ended.
class MailWindow final : public QDialog
{
    Q_OBJECT

public:
    MailWindow(ConfigDialog& configuration, UserPrompts& prompts, DialogRunner& dialogs, Clock& clock,
               QWidget* parent = nullptr);

    void setDataDirectory(const QString& folder) { m_dataDirectory = folder; }
    // The feature switch "EinstellungenKonfiguration" hides "Mail-Konfiguration" as well.
    void setConfigurationVisible(bool visible);

    // Everything an opener does before showing the window: caption, status, close button, To, the
    // configured copy recipients, subject, no attachments, the body.
    void prepareNewMail(const QString& caption, const QString& to, const QString& subject, const QStringList& body);

    void addAttachment();
    void removeAttachment();
    void openConfiguration();
    void sendMail();

    QStringList attachments() const { return m_attachments; }
    // The body as lines: no line for an empty text, none after a final line break.
    QStringList bodyLines() const;
    QString statusText() const;
    QString logPath() const;
    bool isSending() const { return m_sender.isSending(); }
    MailSender& sender() { return m_sender; }

signals:
    // A send attempt has ended (logged, buttons open again).
    void sendEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void lockControls();
    void unlockControls();
    // Closes the buttons until the returned guard goes out of scope.
    [[nodiscard]] auto closedControls();
    void refreshFiles();
    void setFieldsReadOnly(bool readOnly);
    void sendFinished(MailSender::Outcome outcome, const QString& error);
    void refuseUnencodableBody();
    // To, copies, subject and body as they stand.
    QStringList texts() const;

    ConfigDialog& m_configuration;
    UserPrompts& m_prompts;
    DialogRunner& m_dialogs;
    Clock& m_clock;
    MailSender m_sender;
    QString m_dataDirectory;
    QString m_logPath;
    QStringList m_attachments;
    QStringList m_untyped;   // texts() as opened or last sent: anything else the user typed and has not sent
    QStringList m_sentTexts; // texts() of the mail going out
    struct Logged
    {
        QString to;
        QString subject;
        QStringList body;
    } m_logged;          // what the log line of the mail going out tells
    QStringList m_notes; // what the attempt going on had to leave out, for the log

    QLineEdit* m_to = nullptr;
    QLineEdit* m_cc = nullptr;
    QLineEdit* m_bcc = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_body = nullptr;
    QListWidget* m_files = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_close = nullptr;
    QString m_closeCaption; // "Abbrechen" or "Beenden" as it read before the mail went out
    QPushButton* m_configure = nullptr;
    QList<QPushButton*> m_buttons; // the five the window closes while it works
};
