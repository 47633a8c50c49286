/*
 * Builds the configuration dialog with three tabs (mail, other settings, CardDAV) and edits a
 * Settings object the caller owns. showSettings copies that object into the widgets. OK runs
 * okClicked, which copies the widget values back into the settings, writes them to m_configPath
 * through ConfigFile, and then closes with Accepted. Cancel and Escape go through reject, which
 * rereads config.ini into the settings and refreshes the widgets, while the close box only closes.
 * The CardDAV test is optional: the caller supplies it with setConnectionTest, and a run counter
 * lets only the first answer to the latest click update the label.
 */
#include "ConfigDialog.h"

#include "ConfigKeys.h"
#include "IniDocument.h"
#include "platform/TextFieldValidator.h"
#include "platform/UserPrompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

void selectEntry(QComboBox* list, const QString& text)
{
    // No entry with that text: none is selected, and OK refuses until one is chosen.
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly));
}

// nullopt when nothing is selected, so values can tell an unchosen day count from a chosen "0".
std::optional<QString> selectedEntry(const QComboBox* list)
{
    if (list->currentIndex() < 0)
        return std::nullopt;
    return list->currentText();
}

} // namespace

ConfigDialog::ConfigDialog(Settings& settings, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompts(prompts)
{
    setObjectName(QStringLiteral("TOKBottomDlg3"));
    setWindowTitle(QStringLiteral("Konfiguration"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControlKonfiguration"));
    m_pages->addTab(buildMailPage(), QStringLiteral("Mail-Konfiguration"));
    m_pages->addTab(buildOtherPage(), QStringLiteral("Sonstiges"));
    m_pages->addTab(buildCardDavPage(), QStringLiteral("CardDAV"));
    // Opens on the second tab, "Sonstiges", with the birthday check and the file names.
    m_pages->setCurrentIndex(1);
    layout->addWidget(m_pages);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // okClicked runs before done, so the settings and the file are written before the dialog
    // reports Accepted.
    connect(ok, &QPushButton::clicked, this, [this] {
        okClicked();
        done(Accepted);
    });
    // Cancel goes through the overridden reject, which rereads the file first.
    connect(cancel, &QPushButton::clicked, this, &ConfigDialog::reject);
    layout->addWidget(buttons);
}

// Builds one labelled line edit in form. Read-only ones take focus only by click, so Tab skips
// them, and they get the window colour as background. Editable ones get a TextFieldValidator.
QLineEdit* ConfigDialog::labeledEdit(const char* name, const QString& label, QFormLayout* form, bool readOnly)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    if (readOnly) {
        edit->setFocusPolicy(Qt::ClickFocus);
        QPalette grey = edit->palette();
        grey.setColor(QPalette::Base, palette().color(QPalette::Window));
        edit->setPalette(grey);
    } else {
        edit->setValidator(new TextFieldValidator(edit));
    }
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
}

QWidget* ConfigDialog::buildMailPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* templates = new QGroupBox(QStringLiteral("Vorlage für Geburtstags-Mail"));
    auto* templateForm = new QFormLayout(templates);
    m_subject = labeledEdit("LabeledEditSubject", QStringLiteral("Thema:"), templateForm);
    // Five body templates, named LabeledEditBody1 to LabeledEditBody5; m_bodies holds them in that
    // order for showSettings and mailSettings.
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "LabeledEditBody" + QByteArray::number(i + 1);
        m_bodies[i] = labeledEdit(
            name.constData(), QStringLiteral("Inhalt - Vorlage %1 (Zeilenumbruch = Pipe-Zeichen \" | \"):").arg(i + 1),
            templateForm);
        m_bodies[i]->setMinimumWidth(420);
    }
    layout->addWidget(templates);

    auto* copies = new QGroupBox(QStringLiteral("Mail-Adressen (Kopie/Blindkopie)"));
    auto* copyForm = new QFormLayout(copies);
    m_copy = labeledEdit("LabeledEditKopie", QStringLiteral("Mail-Adressen Kopie-Empfänger:"), copyForm);
    m_blindCopy = labeledEdit("LabeledEditBlindkopie", QStringLiteral("Mail-Adressen Blindkopie-Empfänger:"), copyForm);
    layout->addWidget(copies);

    m_external = new QCheckBox(QStringLiteral("Externes-Standard-Mail-Programm verwenden (per mailto)"));
    m_external->setObjectName(QStringLiteral("CheckBoxExtern"));
    layout->addWidget(m_external);

    auto* internal = new QGroupBox(QStringLiteral("Nur für interne Mailkomponente"));
    auto* internalForm = new QFormLayout(internal);
    m_senderName = labeledEdit("LabeledEditAbsenderName", QStringLiteral("Name Absender:"), internalForm);
    m_sender = labeledEdit("LabeledEditVon", QStringLiteral("Mail-Adresse Absender:"), internalForm);
    m_replyTo = labeledEdit("LabeledEditAntwort", QStringLiteral("Mail-Adressen für Antwort:"), internalForm);
    m_server = labeledEdit("LabeledEditSMTPServerName", QStringLiteral("SMTP-Server-Name:"), internalForm);
    m_port = labeledEdit("LabeledEditSMTPServerPort", QStringLiteral("SMTP-Server-Port:"), internalForm);
    m_account = labeledEdit("LabeledEditKontoname", QStringLiteral("Kontoname:"), internalForm);
    m_password = labeledEdit("LabeledEditKennwort", QStringLiteral("Kennwort:"), internalForm);
    // Masks the display only; text() still returns the typed password for mailSettings.
    m_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(internal);
    layout->addStretch(1);
    return page;
}

QWidget* ConfigDialog::buildOtherPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* check = new QGroupBox(QStringLiteral("Geburtstags-Check"));
    auto* checkForm = new QFormLayout(check);
    m_autostart = new QCheckBox(QStringLiteral("Geburtstags-Check beim Programmstart"));
    m_autostart->setObjectName(QStringLiteral("CheckBoxAutostartCheckbox"));
    checkForm->addRow(m_autostart);
    m_daysBefore = new QComboBox;
    m_daysBefore->setObjectName(QStringLiteral("ComboBoxTageDavor"));
    m_daysAfter = new QComboBox;
    m_daysAfter->setObjectName(QStringLiteral("ComboBoxTageDanach"));
    // Both lists hold 0 to 20; the days before also get 25, 30, 35 and 40, so "30" can be selected
    // only in m_daysBefore.
    for (int days = 0; days <= 20; ++days) {
        m_daysBefore->addItem(QString::number(days));
        m_daysAfter->addItem(QString::number(days));
    }
    for (int days : {25, 30, 35, 40})
        m_daysBefore->addItem(QString::number(days));
    auto* beforeLabel = new QLabel(QStringLiteral("Check auf x Tage vor einem Geburtstag:"));
    beforeLabel->setBuddy(m_daysBefore);
    checkForm->addRow(beforeLabel, m_daysBefore);
    auto* afterLabel = new QLabel(QStringLiteral("Check auf x Tage nach einem Geburtstag:"));
    afterLabel->setBuddy(m_daysAfter);
    checkForm->addRow(afterLabel, m_daysAfter);
    layout->addWidget(check);

    auto* database = new QGroupBox(QStringLiteral("Datenbank"));
    auto* databaseForm = new QFormLayout(database);
    // m_files 0 to 3 are the database and its three backups, shown read-only; values and okClicked
    // never take them from the dialog.
    m_files[0] = labeledEdit("LabeledEditDatenbankDatei", QStringLiteral("Datenbankdatei:"), databaseForm, true);
    m_files[1] = labeledEdit("LabeledEditSicherungsdatei1", QStringLiteral("Sicherungsdatei 1:"), databaseForm, true);
    m_files[2] = labeledEdit("LabeledEditSicherungsdatei2", QStringLiteral("Sicherungsdatei 2:"), databaseForm, true);
    m_files[3] = labeledEdit("LabeledEditSicherungsdatei3", QStringLiteral("Sicherungsdatei 3:"), databaseForm, true);
    // The separator is read-only too: showSettings fills it and no method here reads it back.
    m_separator =
        labeledEdit("LabeledEditTrennzeichen", QStringLiteral("Trennzeichen der Datenbankdatei:"), databaseForm, true);
    layout->addWidget(database);

    auto* exports = new QGroupBox(QStringLiteral("Export-Dateien"));
    auto* exportForm = new QFormLayout(exports);
    // Indexes 4 to 8 are the export files, in the order values passes them as exportFiles and
    // okClicked stores them back as files[4] to files[8].
    m_files[4] = labeledEdit("LabeledEditTextdateiEinzeln",
                             QStringLiteral("Textdatei einzelner Datensätze (Text-Format):"), exportForm);
    m_files[5] = labeledEdit("LabeledEditTextdateiAlle", QStringLiteral("Textdatei aller Datensätze (Text-Format):"),
                             exportForm);
    m_files[6] =
        labeledEdit("LabeledEditWebdateiAlle", QStringLiteral("Webdatei aller Datensätze (HTML-Format):"), exportForm);
    m_files[7] =
        labeledEdit("LabeledEditGeburtstagsliste", QStringLiteral("Geburtstagsliste (Text-Format):"), exportForm);
    m_files[8] = labeledEdit("LabeledEditMaildateiAlle", QStringLiteral("Mail-Datensätze (CSV-Format):"), exportForm);
    layout->addWidget(exports);
    layout->addStretch(1);
    return page;
}

QWidget* ConfigDialog::buildCardDavPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    m_davServer = labeledEdit("LabeledEditCardDAVServer", QStringLiteral("Server-URL:"), form);
    const QString hintText =
        QStringLiteral("Adresse des Adressbuchs oder des Servers, z. B. https://cloud.example.org/remote.php/dav");
    // One line at the dialog's width; a wrapping label in a form row asks for more height than it uses.
    auto* hint = new QLabel(hintText);
    // setWidget at rowCount adds a new row with only the field column, so the hint sits under the
    // URL edit without a label.
    form->setWidget(form->rowCount(), QFormLayout::FieldRole, hint);
    // Also attached as the edit's accessible description, so assistive tools can present the hint
    // with the field.
    m_davServer->setAccessibleDescription(hintText);
    m_davUser = labeledEdit("LabeledEditCardDAVBenutzer", QStringLiteral("Benutzer:"), form);
    m_davPassword = labeledEdit("LabeledEditCardDAVKennwort", QStringLiteral("Kennwort:"), form);
    m_davPassword->setEchoMode(QLineEdit::Password);
    m_davAutomatic = new QCheckBox(QStringLiteral("Beim Start und vor dem Beenden automatisch abgleichen"));
    m_davAutomatic->setObjectName(QStringLiteral("CheckBoxCardDAVAutomatisch"));
    form->addRow(m_davAutomatic);
    layout->addLayout(form);

    auto* testRow = new QHBoxLayout;
    m_testButton = new QPushButton(QStringLiteral("Verbindung testen"));
    m_testButton->setObjectName(QStringLiteral("ButtonVerbindungTesten"));
    // Enter in a field is OK, never a test.
    m_testButton->setAutoDefault(false);
    connect(m_testButton, &QPushButton::clicked, this, &ConfigDialog::testConnection);
    testRow->addWidget(m_testButton);
    testRow->addStretch(1);
    layout->addLayout(testRow);

    m_testResult = new QLabel;
    m_testResult->setObjectName(QStringLiteral("LabelCardDAVErgebnis"));
    m_testResult->setWordWrap(true);
    // Starts with an empty, non-selectable label; updateTestButton keeps the button disabled until
    // setConnectionTest supplies a test.
    showTestResult(QString());
    layout->addWidget(m_testResult);
    layout->addStretch(1);
    updateTestButton();
    return page;
}

void ConfigDialog::setConnectionTest(ConnectionTest test)
{
    // The button follows at once: it is enabled when a test is set and none is running.
    m_connectionTest = std::move(test);
    updateTestButton();
}

void ConfigDialog::updateTestButton()
{
    m_testButton->setEnabled(m_connectionTest && !m_testRunning);
}

void ConfigDialog::showTestResult(const QString& text)
{
    m_testResult->setText(text);
    // An empty label offers nothing to select, and the keyboard should not stop on it.
    m_testResult->setTextInteractionFlags(text.isEmpty() ? Qt::NoTextInteraction
                                                         : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void ConfigDialog::testConnection()
{
    if (!m_connectionTest || m_testRunning)
        return;
    m_testRunning = true;
    // Each click gets a new run number; the callback compares it with m_testRun to drop answers to
    // older clicks.
    const int run = ++m_testRun;
    updateTestButton();
    showTestResult(QStringLiteral("Verbindung wird geprüft …"));
    // The answer may come after the dialog is gone, or more than once from a careless caller: only the
    // first answer to the latest click counts.
    QPointer<ConfigDialog> self(this);
    // The test gets the CardDAV values as typed, not the stored ones, so a change can be tried
    // before OK.
    m_connectionTest(cardDavSettings(), [self, run](const QString& result) {
        // Example: once run 1 has answered and a second click starts run 2, a repeated answer for
        // run 1 fails the run check, and a second answer for run 2 finds m_testRunning already
        // cleared by the first.
        if (!self || !self->m_testRunning || self->m_testRun != run)
            return;
        self->m_testRunning = false;
        self->showTestResult(result);
        self->updateTestButton();
    });
}

void ConfigDialog::showSettings()
{
    // files.value gives an empty text for a missing index, so a shorter list leaves the remaining
    // edits empty.
    for (int i = 0; i < 9; ++i)
        m_files[i]->setText(m_settings.files.value(i));
    m_separator->setText(QString(m_settings.separator));
    m_autostart->setChecked(m_settings.autostartCheck);
    // A stored text that is not in the list, such as "22", leaves the box without a selection.
    selectEntry(m_daysBefore, m_settings.daysBeforeText);
    selectEntry(m_daysAfter, m_settings.daysAfterText);

    const MailSettings& m = m_settings.mail;
    m_subject->setText(m.subject);
    // templates.value fills all five edits even when fewer templates are stored.
    for (int i = 0; i < 5; ++i)
        m_bodies[i]->setText(m.templates.value(i));
    m_copy->setText(m.copyTo);
    m_blindCopy->setText(m.blindCopyTo);
    m_external->setChecked(m.useExternalMailProgram);
    m_senderName->setText(m.senderName);
    m_sender->setText(m.senderAddress);
    m_replyTo->setText(m.replyTo);
    m_server->setText(m.smtpServer);
    m_port->setText(m.smtpPort);
    m_account->setText(m.accountName);
    m_password->setText(m.password);

    const CardDavSettings& dav = m_settings.cardDav;
    m_davServer->setText(dav.serverUrl);
    m_davUser->setText(dav.user);
    m_davPassword->setText(dav.password);
    m_davAutomatic->setChecked(dav.automatic);
}

MailSettings ConfigDialog::mailSettings() const
{
    MailSettings m;
    m.senderName = m_senderName->text();
    m.senderAddress = m_sender->text();
    m.replyTo = m_replyTo->text();
    m.smtpServer = m_server->text();
    m.smtpPort = m_port->text();
    m.accountName = m_account->text();
    m.password = m_password->text();
    m.copyTo = m_copy->text();
    m.blindCopyTo = m_blindCopy->text();
    m.subject = m_subject->text();
    // One template per body edit, in edit order, empty ones included.
    for (QLineEdit* body : m_bodies)
        m.templates.append(body->text());
    m.useExternalMailProgram = m_external->isChecked();
    return m;
}

CardDavSettings ConfigDialog::cardDavSettings() const
{
    CardDavSettings dav;
    dav.serverUrl = m_davServer->text();
    dav.user = m_davUser->text();
    dav.password = m_davPassword->text();
    dav.automatic = m_davAutomatic->isChecked();
    return dav;
}

ConfigFile::DialogValues ConfigDialog::values() const
{
    ConfigFile::DialogValues v;
    // Only the five export names are passed on; the database paths stay out of what is written.
    for (int i = 4; i < 9; ++i)
        v.exportFiles.append(m_files[i]->text());
    v.autostartCheck = m_autostart->isChecked();
    // nullopt when the box has no selection; see okClicked for what that skips.
    v.daysBefore = selectedEntry(m_daysBefore);
    v.daysAfter = selectedEntry(m_daysAfter);
    v.mail = mailSettings();
    v.cardDav = cardDavSettings();
    return v;
}

void ConfigDialog::okClicked()
{
    const ConfigFile::DialogValues v = values();
    // The values in use follow the dialog at once, as far as the writing got.
    for (int i = 0; i < 5; ++i)
        m_settings.files[4 + i] = v.exportFiles[i];
    m_settings.autostartCheck = v.autostartCheck;
    // Trace: with no day-before entry selected, only the export names and autostart change. With
    // day-before but no day-after, the day-before values change too. Mail and CardDAV are taken
    // only when both day counts are selected.
    if (v.daysBefore) {
        m_settings.daysBeforeText = *v.daysBefore;
        // toInt on the list text gives the number, for example "25" gives 25.
        m_settings.daysBefore = v.daysBefore->toInt();
        if (v.daysAfter) {
            m_settings.daysAfterText = *v.daysAfter;
            m_settings.daysAfter = v.daysAfter->toInt();
            m_settings.mail = v.mail;
            m_settings.cardDav = v.cardDav;
        }
    }
    // The file is written from v regardless of what was copied above; a failure is only reported,
    // and the dialog still closes as Accepted.
    if (!ConfigFile::writeDialogValues(m_configPath, v))
        m_prompts.showError(QStringLiteral("Konfiguration konnte nicht abgespeichert werden!"));
}

void ConfigDialog::cancelClicked()
{
    // Rereads config.ini, so any value in memory that differs from the file is replaced by the
    // file's.
    const auto ini = IniDocument::load(m_configPath);
    // If the file cannot be loaded, the settings and widgets stay as they are, and reject still
    // closes the dialog.
    if (!ini) {
        m_prompts.showError(QStringLiteral("Fehler in Modul IniReadMailKonfig!"));
        return;
    }
    // The database paths are saved before readFiles overwrites the whole file list.
    const QStringList databaseFiles = m_settings.files.mid(0, 4);
    m_settings.readFiles(*ini);
    // Only the export names are read again; the database in use keeps its paths for the run.
    for (int i = 0; i < 4; ++i)
        m_settings.files[i] = databaseFiles[i];
    m_settings.readSeparator(*ini);
    m_settings.readBirthdayCheck(*ini);
    m_settings.readMail(*ini, Settings::MailProgramRule::OnlyOne);
    m_settings.readCardDav(*ini);
    // The widgets are refreshed so that the next showing starts from the reread values.
    showSettings();
}

void ConfigDialog::reject()
{
    cancelClicked();
    QDialog::reject();
}

void ConfigDialog::closeEvent(QCloseEvent* event)
{
    // The close box discards nothing and writes nothing: the typed values stay the working copy.
    event->accept();
    // done is called directly, bypassing reject, so cancelClicked does not run here.
    done(Rejected);
}
