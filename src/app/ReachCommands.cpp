/*
 * Serves the main-window commands that reach outside the list: search, phone book, map and weather
 * look-ups, links, the manual and website, the info box and the clipboard. The search, phone book
 * and info dialogs are created once as children of the window and reused; their signals are wired
 * here. It works on MainWindow itself rather than on the narrower command context. Record commands
 * take the selected row from the window: copies and links read the editors, while web look-ups
 * read the stored list.
 */
#include "ReachCommands.h"

#include "OperationLock.h"
#include "OutputCommands.h"
#include "RecordEditorPanel.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/LinkTarget.h"
#include "dialogs/PhoneBookDialog.h"
#include "dialogs/SearchDialog.h"
#include "dialogs/UrlTemplate.h"
#include "output/RecordTextBlock.h"
#include "platform/Clipboard.h"
#include "platform/DesktopOpener.h"
#include "platform/DialogRunner.h"
#include "platform/Spreadsheet.h"
#include "platform/UserPrompts.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeView>

ReachCommands::ReachCommands(MainWindow& window, MainWindow::Services services)
    : QObject(&window), m_window(window), m_services(services)
{
    // The dialogs are parented to the window, so they live as long as it does and keep their state
    // between calls.
    m_search = new SearchDialog(&window);
    m_phoneBook = new PhoneBookDialog(&window);
    m_info = new InfoDialog(QString::fromLatin1(kWebSite), &window);
    connect(m_search, &SearchDialog::resultChosen, this, &ReachCommands::selectChosenRecord);
    connect(m_search, &SearchDialog::message, this, [this](const QString& text) { m_services.prompts.inform(text); });
    connect(m_search, &SearchDialog::exportRequested, this,
            [this](const QStringList& captions, const QList<QStringList>& rows) {
                // A failure shows nothing here; the result list keeps the focus either way.
                try {
                    m_window.output().exportList(captions, rows, QStringLiteral("Adressbuch"));
                } catch (const SpreadsheetError&) {
                }
            });
    connect(m_phoneBook, &PhoneBookDialog::openRequested, this,
            [this](const QString& url) { openUrl(url, QStringLiteral("Fehler beim Anzeigen der Internetseite!")); });
    connect(m_info, &InfoDialog::webSiteRequested, this,
            [this](const QString& url) { openUrl(url, QStringLiteral("Fehler beim Anzeigen der Internetseite!")); });
}

// Passes the settings the dialogs use into them; the dialogs keep these until the next call.
void ReachCommands::applySettings(const Settings& settings)
{
    m_search->setHiddenColumns(settings.hiddenSearchColumns);
    m_phoneBook->setTemplates(settings.urlPhoneBook, settings.urlReversePhoneBook);
}

// Returns whether the desktop opened the address. On failure, pending events run before the modal
// error box appears.
bool ReachCommands::openUrl(const QString& url, const QString& failureMessage)
{
    if (m_services.opener.openUrl(QUrl(url)))
        return true;
    QApplication::processEvents();
    m_services.prompts.showError(failureMessage);
    return false;
}

void ReachCommands::openSearch(const QString& handOver)
{
    try {
        // The search gets a pointer to the live record list, not a copy. Any std::exception from
        // preparing or running it ends in one error box.
        m_search->prepare(&m_window.recordList().records(), m_window.recordList().captions(), handOver);
        m_services.dialogs.run(*m_search);
    } catch (const std::exception&) {
        m_services.prompts.showError(QStringLiteral("Fehler in der Suchfunktion aufgetreten!"));
    }
}

void ReachCommands::selectChosenRecord(const AddressRecord& chosen)
{
    // Results are copies; the record is found again by all its fields, the last of identical ones.
    const QList<AddressRecord>& records = m_window.recordList().records();
    // If the chosen record was changed or removed in the meantime, no row matches and nothing is
    // selected.
    for (qsizetype row = records.size() - 1; row >= 0; --row) {
        if (records[row] == chosen) {
            m_window.selectRow(int(row));
            m_window.listView().setFocus();
            return;
        }
    }
}

void ReachCommands::openPhoneBookSearch()
{
    const OperationLock lock(m_window);
    m_window.setStatus(QStringLiteral("Telefonbuch-Suche im Internet gestartet."));
    try {
        // Clears the fields first, so no values from an earlier call remain when no row is
        // selected.
        m_phoneBook->fill({}, {}, {});
        if (const int row = m_window.selectedRow(); row >= 0) {
            const AddressRecord& r = m_window.recordList().record(row);
            m_phoneBook->fill(r.field(Field::NachnameFirma), r.field(Field::Wohnort), r.field(Field::PTelefon));
        }
        m_services.dialogs.run(*m_phoneBook);
        // Runs after the dialog closes; a std::exception on the way gives the failure line
        // instead.
        m_window.finishCommand(QStringLiteral("!"));
    } catch (const std::exception&) {
        m_window.finishCommand(QStringLiteral("Abbruch bei der Telefonbuch-Suche im Internet!"));
    }
}

void ReachCommands::webLookUp(const QString& urlTemplate, const QString& started, const QString& failed,
                              bool withStreet)
{
    const OperationLock lock(m_window);
    m_window.setStatus(started);
    const int row = m_window.selectedRow();
    // Without a selection the command ends with "!" and an information box, before any URL is
    // built.
    if (row < 0) {
        m_window.finishCommand(QStringLiteral("!"));
        QApplication::processEvents();
        m_services.prompts.inform(QStringLiteral("Bitte wählen Sie zuerst einen Datensatz aus!"));
        return;
    }
    // The list's values, as the editors last wrote them.
    const AddressRecord& r = m_window.recordList().record(row);
    QList<std::pair<QString, QString>> values;
    // Only the map passes withStreet; the weather look-up fills in just the postal code and town.
    if (withStreet)
        values.append({QStringLiteral("[Strasse]"), r.field(Field::Strasse)});
    values.append({QStringLiteral("[PLZ]"), r.field(Field::PLZ)});
    values.append({QStringLiteral("[Ort]"), r.field(Field::Wohnort)});
    const QString url = UrlTemplate::fill(urlTemplate, values);
    // The command is finished before the URL is opened, so a failed open then replaces the "!"
    // line with the failure text.
    m_window.finishCommand(QStringLiteral("!"));
    if (!openUrl(url, QStringLiteral("Fehler beim Anzeigen der Internetseite!")))
        m_window.setStatus(failed);
}

void ReachCommands::showMap()
{
    webLookUp(m_window.settings().urlMap, QStringLiteral("Karten-Anzeige im Internet gestartet."),
              QStringLiteral("Abbruch bei der Karten-Anzeige im Internet!"), true);
}

void ReachCommands::showWeather()
{
    webLookUp(m_window.settings().urlWeather, QStringLiteral("Wetter-Anzeige im Internet gestartet."),
              QStringLiteral("Abbruch bei der Wetter-Anzeige im Internet!"), false);
}

void ReachCommands::chooseLink()
{
    if (!m_window.requireSelection())
        return;
    const QString path = m_services.prompts.chooseOpenFile(QStringLiteral("Link auswählen"), QString(),
                                                           {QStringLiteral("Alle Dateien (*)"), QString()});
    // A cancelled file dialog leaves the link unchanged.
    if (path.isEmpty())
        return;
    m_window.setLink(path);
}

void ReachCommands::openLink()
{
    if (!m_window.requireSelection())
        return;
    // Read from the editor, so a link just chosen or typed is used before it is stored.
    const QString link = m_window.editorPanel().value(Field::Link);
    switch (LinkTarget::classify(link)) {
    case LinkTarget::Kind::File:
        if (!m_services.opener.openPath(link))
            m_services.prompts.showError(QStringLiteral("Fehler beim Öffnen der Datei!"));
        return;
    case LinkTarget::Kind::Folder:
        if (!m_services.opener.openPath(link))
            m_services.prompts.showError(QStringLiteral("Fehler beim Öffnen des Ordners!"));
        return;
    case LinkTarget::Kind::WebAddress: {
        // "www.x.de" carries no scheme; the browser gets it as a web address.
        const QUrl url = QUrl::fromUserInput(link);
        if (!m_services.opener.openUrl(url))
            m_services.prompts.showError(QStringLiteral("Fehler beim Öffnen der Webseite!"));
        return;
    }
    // Anything classify cannot place as a file, folder or web address leads to the request to set
    // a link first.
    case LinkTarget::Kind::Unknown:
        m_services.prompts.inform(
            QStringLiteral("Definieren Sie zuerst über den Button \"Ändern\" eine existierende Datei!"));
        return;
    }
}

void ReachCommands::openManual()
{
    // No lock is taken: opening the manual does not touch the records.
    if (!m_services.opener.openPath(m_window.paths().manual())) {
        QApplication::processEvents();
        m_services.prompts.showError(QStringLiteral("Fehler beim Anzeigen der Anleitung!"));
    }
}

void ReachCommands::openFaq()
{
    openUrl(QString::fromLatin1(kWebSite) + QStringLiteral("/kontura/faq.htm"),
            QStringLiteral("Fehler beim Anzeigen der Internetseite!"));
}

void ReachCommands::openWebsite()
{
    openUrl(QString::fromLatin1(kWebSite) + QStringLiteral("/kontura/"),
            QStringLiteral("Fehler beim Anzeigen der Internetseite!"));
}

void ReachCommands::showInfo()
{
    m_services.dialogs.run(*m_info);
}

void ReachCommands::copyRecordToClipboard()
{
    // Checked before the lock is taken, as in the other record commands.
    if (!m_window.requireSelection())
        return;
    const OperationLock lock(m_window);
    m_window.setStatus(QStringLiteral("Datensatz wird in Zwischenablage kopiert!"));
    // The editors as they stand: a value typed but not yet left is part of the copy.
    const QStringList lines =
        RecordTextBlock::lines(m_window.editorPanel().record(), m_window.settings().columnCaptions());
    // The lines are joined with CRLF. The trailing CRLF is added only when there is at least one
    // line, so a record with no lines copies an empty text.
    m_services.clipboard.setText(lines.join(QStringLiteral("\r\n")) + (lines.isEmpty() ? "" : "\r\n"));
    m_window.finishCommand(QStringLiteral("Datensatz erfolgreich in Zwischenablage kopiert!"));
}

void ReachCommands::copyAddressToClipboard()
{
    if (!m_window.requireSelection())
        return;
    const OperationLock lock(m_window);
    m_window.setStatus(QStringLiteral("Adressdaten werden in die Zwischenablage kopiert!"));
    const QStringList lines = RecordTextBlock::addressLabel(m_window.editorPanel().record());
    // Unlike the record copy, the address label always ends with CRLF, even when it has no lines.
    m_services.clipboard.setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    m_window.finishCommand(QStringLiteral("Adressdaten erfolgreich in die Zwischenablage kopiert!"));
}

// Copies the editor's value as it stands, empty included; there is no selection check.
void ReachCommands::copyMailAddress(int field)
{
    const OperationLock lock(m_window);
    m_window.setStatus(QStringLiteral("E-Mail-Adresse wird in Zwischenablage kopiert!"));
    m_services.clipboard.setText(m_window.editorPanel().value(field));
    m_window.finishCommand(QStringLiteral("E-Mail-Adresse erfolgreich in Zwischenablage kopiert!"));
}

void ReachCommands::copyPrivateMailToClipboard()
{
    copyMailAddress(Field::PeMail);
}

void ReachCommands::copyBusinessMailToClipboard()
{
    copyMailAddress(Field::GeMail);
}
