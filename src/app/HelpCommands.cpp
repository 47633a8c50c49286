#include "HelpCommands.h"

#include "WebAddress.h"
#include "dialogs/InfoDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/DialogRunner.h"
#include "platform/UserPrompts.h"

HelpCommands::HelpCommands(MainWindow& window, MainWindow::Services services)
    : QObject(&window), m_window(window), m_services(services)
{
    m_info = new InfoDialog(QString::fromLatin1(kWebSite), &window);
    connect(m_info, &InfoDialog::webSiteRequested, this, [this](const QString& url) {
        WebAddress::open(m_services.opener, m_services.prompts, url,
                         QStringLiteral("Fehler beim Anzeigen der Internetseite!"));
    });
}

void HelpCommands::openManual()
{
    if (!m_services.opener.openPath(m_window.paths().manual())) {
        m_services.prompts.showError(QStringLiteral("Fehler beim Anzeigen der Anleitung!"));
    }
}

void HelpCommands::openFaq()
{
    WebAddress::open(m_services.opener, m_services.prompts,
                     QString::fromLatin1(kWebSite) + QStringLiteral("/kontura/faq.htm"),
                     QStringLiteral("Fehler beim Anzeigen der Internetseite!"));
}

void HelpCommands::openWebsite()
{
    WebAddress::open(m_services.opener, m_services.prompts, QString::fromLatin1(kWebSite) + QStringLiteral("/kontura/"),
                     QStringLiteral("Fehler beim Anzeigen der Internetseite!"));
}

void HelpCommands::showInfo()
{
    m_services.dialogs.run(*m_info);
}
