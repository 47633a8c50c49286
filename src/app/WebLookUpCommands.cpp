#include "WebLookUpCommands.h"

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

WebLookUpCommands::WebLookUpCommands(MainWindow& window, MainWindow::Services services)
    : QObject(&window), m_window(window), m_services(services)
{
    m_phoneBook = new PhoneBookDialog(&window);
    connect(m_phoneBook, &PhoneBookDialog::openRequested, this, [this](const QString& url) {
        WebAddress::open(m_services.opener, m_services.prompts, url,
                         QStringLiteral("Fehler beim Anzeigen der Internetseite!"));
    });
}

void WebLookUpCommands::applySettings(const Settings& settings)
{
    m_phoneBook->setTemplates(settings.urlPhoneBook, settings.urlReversePhoneBook);
}

void WebLookUpCommands::openPhoneBookSearch()
{
    const OperationLock lock(m_window);
    m_window.setStatus(QStringLiteral("Telefonbuch-Suche im Internet gestartet."));
    try {
        m_phoneBook->fill({}, {}, {});
        if (const int row = m_window.selectedRow(); row >= 0) {
            const AddressRecord& r = m_window.recordList().record(row);
            m_phoneBook->fill(r.field(Field::NachnameFirma), r.field(Field::Wohnort), r.field(Field::PTelefon));
        }
        m_services.dialogs.run(*m_phoneBook);
        m_window.finishCommand(QStringLiteral("!"));
    } catch (const std::exception&) {
        m_window.finishCommand(QStringLiteral("Abbruch bei der Telefonbuch-Suche im Internet!"));
    }
}

void WebLookUpCommands::webLookUp(const QString& urlTemplate, const QString& started, const QString& failed,
                                  bool withStreet)
{
    const OperationLock lock(m_window);
    m_window.setStatus(started);
    const int row = m_window.selectedRow();
    if (row < 0) {
        m_window.finishCommand(QStringLiteral("!"));
        m_services.prompts.inform(QStringLiteral("Bitte wählen Sie zuerst einen Datensatz aus!"));
        return;
    }
    // The list's values, as the editors last wrote them.
    const AddressRecord& r = m_window.recordList().record(row);
    QList<std::pair<QString, QString>> values;
    if (withStreet)
        values.append({QStringLiteral("[Strasse]"), r.field(Field::Strasse)});
    values.append({QStringLiteral("[PLZ]"), r.field(Field::PLZ)});
    values.append({QStringLiteral("[Ort]"), r.field(Field::Wohnort)});
    const QString url = UrlTemplate::fill(urlTemplate, values);
    m_window.finishCommand(QStringLiteral("!"));
    if (!WebAddress::open(m_services.opener, m_services.prompts, url,
                          QStringLiteral("Fehler beim Anzeigen der Internetseite!")))
        m_window.setStatus(failed);
}

void WebLookUpCommands::showMap()
{
    webLookUp(m_window.settings().urlMap, QStringLiteral("Karten-Anzeige im Internet gestartet."),
              QStringLiteral("Abbruch bei der Karten-Anzeige im Internet!"), true);
}

void WebLookUpCommands::showWeather()
{
    webLookUp(m_window.settings().urlWeather, QStringLiteral("Wetter-Anzeige im Internet gestartet."),
              QStringLiteral("Abbruch bei der Wetter-Anzeige im Internet!"), false);
}

void WebLookUpCommands::chooseLink()
{
    if (!m_window.requireSelection())
        return;
    const QString path = m_services.prompts.chooseOpenFile(QStringLiteral("Link auswählen"), QString(),
                                                           {QStringLiteral("Alle Dateien (*)"), QString()});
    if (path.isEmpty())
        return;
    m_window.setLink(path);
}

void WebLookUpCommands::openLink()
{
    if (!m_window.requireSelection())
        return;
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
    case LinkTarget::Kind::Unknown:
        m_services.prompts.inform(
            QStringLiteral("Definieren Sie zuerst über den Button \"Ändern\" eine existierende Datei!"));
        return;
    }
}
