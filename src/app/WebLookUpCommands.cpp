/*
 * Carries out a record's look-ups outside the program: each command reads the selected record and
 * hands a filled web address, a file or a folder to the desktop opener. Phone-book search, map and
 * weather hold the operation lock for their whole run and report their start and end in the status
 * line. The phone-book dialog is made once, parented to the main window, and its open requests go
 * through WebAddress::open. Map and weather share webLookUp, which fills a URL template from the
 * record's street, postcode and place.
 */
#include "WebLookUpCommands.h"

#include "AddressBook.h"
#include "OperationLock.h"
#include "RecordEditorPanel.h"
#include "WebAddress.h"
#include "dialogs/LinkTarget.h"
#include "dialogs/PhoneBookDialog.h"
#include "dialogs/UrlTemplate.h"
#include "platform/DesktopOpener.h"
#include "platform/DialogRunner.h"
#include "platform/UserPrompts.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"

#include <QUrl>

WebLookUpCommands::WebLookUpCommands(CommandContext& context)
    : QObject(&context.window()), m_context(context), m_services(context.services())
{
    // Parented to the main window, so Qt deletes it with the window; openRequested already carries
    // a complete web address.
    m_phoneBook = new PhoneBookDialog(&context.window());
    connect(m_phoneBook, &PhoneBookDialog::openRequested, this, [this](const QString& url) {
        WebAddress::open(m_services.opener, m_services.prompts, url,
                         QStringLiteral("Fehler beim Anzeigen der Internetseite!"));
    });
}

void WebLookUpCommands::applySettings(const Settings& settings)
{
    // Hands both phone-book URL templates from the settings to the dialog; later settings changes
    // reach it only through another call here.
    m_phoneBook->setTemplates(settings.urlPhoneBook, settings.urlReversePhoneBook);
}

void WebLookUpCommands::openPhoneBookSearch()
{
    // Held for the whole command and released when this scope ends, on the success path and the
    // catch path alike.
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Telefonbuch-Suche im Internet gestartet."));
    try {
        // Clears the dialog first, so a search without a selection does not show the previous
        // record's name, place and number.
        m_phoneBook->fill({}, {}, {});
        // selectedRow is negative when nothing is selected; the dialog then opens with the empty
        // fields set above.
        if (const int row = m_context.selectedRow(); row >= 0) {
            const AddressRecord& r = m_context.book().records().record(row);
            m_phoneBook->fill(r.field(Field::NachnameFirma), r.field(Field::Wohnort), r.field(Field::PTelefon));
        }
        m_services.dialogs.run(*m_phoneBook);
        // "!" ends the successful path; the catch path ends with the failure text instead.
        m_context.finishCommand(QStringLiteral("!"));
    } catch (const std::exception&) {
        m_context.finishCommand(QStringLiteral("Abbruch bei der Telefonbuch-Suche im Internet!"));
    }
}

void WebLookUpCommands::webLookUp(const QString& urlTemplate, const QString& started, const QString& failed,
                                  bool withStreet)
{
    const OperationLock lock(m_context);
    m_context.setStatus(started);
    const int row = m_context.selectedRow();
    // Without a selection the command ends before any URL is filled; the status is finished before
    // the message box appears.
    if (row < 0) {
        m_context.finishCommand(QStringLiteral("!"));
        m_services.prompts.inform(QStringLiteral("Bitte wählen Sie zuerst einen Datensatz aus!"));
        return;
    }
    // The list's values, as the editors last wrote them.
    const AddressRecord& r = m_context.book().records().record(row);
    // Ordered placeholder and value pairs for UrlTemplate::fill; only the map (withStreet true)
    // also passes [Strasse], the weather only postcode and place.
    QList<std::pair<QString, QString>> values;
    if (withStreet)
        values.append({QStringLiteral("[Strasse]"), r.field(Field::Strasse)});
    values.append({QStringLiteral("[PLZ]"), r.field(Field::PLZ)});
    values.append({QStringLiteral("[Ort]"), r.field(Field::Wohnort)});
    const QString url = UrlTemplate::fill(urlTemplate, values);
    // The command is finished before the browser is asked, so a failure can still leave the failed
    // text set below in the status line.
    m_context.finishCommand(QStringLiteral("!"));
    if (!WebAddress::open(m_services.opener, m_services.prompts, url,
                          QStringLiteral("Fehler beim Anzeigen der Internetseite!")))
        m_context.setStatus(failed);
}

void WebLookUpCommands::showMap()
{
    webLookUp(m_context.book().settings().urlMap, QStringLiteral("Karten-Anzeige im Internet gestartet."),
              QStringLiteral("Abbruch bei der Karten-Anzeige im Internet!"), true);
}

void WebLookUpCommands::showWeather()
{
    webLookUp(m_context.book().settings().urlWeather, QStringLiteral("Wetter-Anzeige im Internet gestartet."),
              QStringLiteral("Abbruch bei der Wetter-Anzeige im Internet!"), false);
}

void WebLookUpCommands::chooseLink()
{
    // Nothing is chosen without a selected record.
    if (!m_context.requireSelection())
        return;
    const QString path = m_services.prompts.chooseOpenFile(QStringLiteral("Link auswählen"), QString(),
                                                           {QStringLiteral("Alle Dateien (*)"), QString()});
    // An empty path means the file dialog was cancelled; the link keeps its old value.
    if (path.isEmpty())
        return;
    m_context.setLink(path);
}

void WebLookUpCommands::openLink()
{
    if (!m_context.requireSelection())
        return;
    // Uses the link field's shown value, not the list's stored record that webLookUp reads.
    const QString link = m_context.shownValue(Field::Link);
    // Each kind returns after its own attempt: files and folders go to openPath, web addresses to
    // openUrl, each with its own error text.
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
    // An unrecognised link only gets a hint to define an existing file first.
    case LinkTarget::Kind::Unknown:
        m_services.prompts.inform(
            QStringLiteral("Definieren Sie zuerst über den Button \"Ändern\" eine existierende Datei!"));
        return;
    }
}
