/*
 * Opens the help targets for the main window: the manual file from the address book's paths, the
 * FAQ and home pages through WebAddress, and the info dialog, each reporting failure through the
 * prompts.
 */
#include "HelpCommands.h"

#include "AddressBook.h"
#include "WebAddress.h"
#include "dialogs/InfoDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/DialogRunner.h"
#include "platform/UserPrompts.h"

HelpCommands::HelpCommands(CommandContext& context)
    : QObject(&context.window()), m_context(context), m_services(context.services())
{
    // The info dialog is built once, with the window as parent, and every showInfo reuses it; a
    // link clicked in it opens the same way openWebsite does.
    m_info = new InfoDialog(QString::fromLatin1(kWebSite), &context.window());
    connect(m_info, &InfoDialog::webSiteRequested, this, [this](const QString& url) {
        WebAddress::open(m_services.opener, m_services.prompts, url,
                         QStringLiteral("Fehler beim Anzeigen der Internetseite!"));
    });
}

void HelpCommands::openManual()
{
    // The error box appears only when openPath answers false.
    if (!m_services.opener.openPath(m_context.book().paths().manual())) {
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
