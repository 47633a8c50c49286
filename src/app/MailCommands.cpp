#include "MailCommands.h"

#include "OperationLock.h"
#include "config/ConfigDialog.h"
#include "mail/MailWindow.h"
#include "mail/Mailto.h"
#include "platform/DesktopOpener.h"
#include "platform/DialogRunner.h"
#include "platform/UserPrompts.h"
#include "records/RecordListModel.h"

#include <QTreeView>

MailCommands::MailCommands(MainWindow& window, MainWindow::Services services)
    : QObject(&window), m_window(window), m_services(services)
{
    m_mailWindow = new MailWindow(window.configDialog(), services.prompts, services.dialogs, services.clock, &window);
}

void MailCommands::openMailWindow(const QString& caption, const QString& to, const QString& subject,
                                  const QStringList& body)
{
    m_mailWindow->setDataDirectory(m_window.paths().dataDirectory);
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
    if (!m_window.requireSelection())
        return;
    const int row = m_window.selectedRow();
    const OperationLock lock(m_window);
    try {
        const QString to = m_window.recordList().record(row).mailAddresses();
        const MailSettings settings = m_window.configDialog().mailSettings();
        if (settings.useExternalMailProgram) {
            openMailto(Mailto::url(to, settings.copyTo, settings.blindCopyTo, QString(), QString()));
        } else {
            m_window.setStatus(QStringLiteral("E-Mail schreiben!"));
            openMailWindow(QStringLiteral("E-Mail"), to, QString(), {});
            m_window.setStatus(QStringLiteral("!"));
        }
    } catch (const std::exception&) {
        m_window.setStatus(QStringLiteral("Abbruch bei der E-Mail-Erzeugung!"));
    }
    m_window.listView().setFocus();
}
