/*
 * composeMail takes the selected record's addresses and, depending on the mail settings, either
 * hands a mailto link to the desktop or opens the built-in mail window. The mail window is created
 * once, with the main window as parent, and openMailWindow reuses it.
 */
#include "MailCommands.h"

#include "AddressBook.h"
#include "OperationLock.h"
#include "config/ConfigDialog.h"
#include "mail/MailWindow.h"
#include "mail/Mailto.h"
#include "platform/DesktopOpener.h"
#include "platform/DialogRunner.h"
#include "platform/UserPrompts.h"
#include "records/RecordListModel.h"

MailCommands::MailCommands(CommandContext& context, ConfigDialog& config)
    : QObject(&context.window()), m_context(context), m_services(context.services())
{
    m_mailWindow = new MailWindow(config, m_services.prompts, m_services.dialogs, m_services.clock, &context.window());
}

void MailCommands::openMailWindow(const QString& caption, const QString& to, const QString& subject,
                                  const QStringList& body)
{
    // The data folder is passed on at each opening because the window is built before startup sets
    // the address book's location.
    m_mailWindow->setDataDirectory(m_context.book().paths().dataDirectory);
    m_mailWindow->prepareNewMail(caption, to, subject, body);
    m_services.dialogs.run(*m_mailWindow);
}

void MailCommands::openMailto(const QString& url)
{
    // The desktop's answer is not looked at: a missing mail program is for the desktop to report.
    m_services.opener.openUrl(QUrl(url));
}

void MailCommands::composeMail()
{
    if (!m_context.requireSelection())
        return;
    const int row = m_context.selectedRow();
    const OperationLock lock(m_context);
    try {
        const QString to = m_context.book().records().record(row).mailAddresses();
        const MailSettings settings = m_context.mailSettings();
        // The mailto link gets the copy and blind-copy addresses from the settings, and an empty
        // subject and body.
        if (settings.useExternalMailProgram) {
            openMailto(Mailto::url(to, settings.copyTo, settings.blindCopyTo, QString(), QString()));
        } else {
            m_context.setStatus(QStringLiteral("E-Mail schreiben!"));
            openMailWindow(QStringLiteral("E-Mail"), to, QString(), {});
            m_context.setStatus(QStringLiteral("!"));
        }
    } catch (const std::exception&) {
        m_context.setStatus(QStringLiteral("Abbruch bei der E-Mail-Erzeugung!"));
    }
    m_context.focusList();
}
