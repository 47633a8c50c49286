#include "ClipboardCommands.h"

#include "OperationLock.h"
#include "RecordEditorPanel.h"
#include "output/RecordTextBlock.h"
#include "platform/Clipboard.h"
#include "records/FieldCatalog.h"

ClipboardCommands::ClipboardCommands(MainWindow& window, MainWindow::Services services)
    : QObject(&window), m_window(window), m_services(services)
{
}

void ClipboardCommands::copyRecordToClipboard()
{
    if (!m_window.requireSelection())
        return;
    const OperationLock lock(m_window);
    m_window.setStatus(QStringLiteral("Datensatz wird in Zwischenablage kopiert!"));
    const QStringList lines =
        RecordTextBlock::lines(m_window.editorPanel().record(), m_window.settings().columnCaptions());
    m_services.clipboard.setText(lines.join(QStringLiteral("\r\n")) + (lines.isEmpty() ? "" : "\r\n"));
    m_window.finishCommand(QStringLiteral("Datensatz erfolgreich in Zwischenablage kopiert!"));
}

void ClipboardCommands::copyAddressToClipboard()
{
    if (!m_window.requireSelection())
        return;
    const OperationLock lock(m_window);
    m_window.setStatus(QStringLiteral("Adressdaten werden in die Zwischenablage kopiert!"));
    const QStringList lines = RecordTextBlock::addressLabel(m_window.editorPanel().record());
    m_services.clipboard.setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    m_window.finishCommand(QStringLiteral("Adressdaten erfolgreich in die Zwischenablage kopiert!"));
}

void ClipboardCommands::copyMailAddress(int field)
{
    const OperationLock lock(m_window);
    m_window.setStatus(QStringLiteral("E-Mail-Adresse wird in Zwischenablage kopiert!"));
    m_services.clipboard.setText(m_window.editorPanel().value(field));
    m_window.finishCommand(QStringLiteral("E-Mail-Adresse erfolgreich in Zwischenablage kopiert!"));
}

void ClipboardCommands::copyPrivateMailToClipboard()
{
    copyMailAddress(Field::PeMail);
}

void ClipboardCommands::copyBusinessMailToClipboard()
{
    copyMailAddress(Field::GeMail);
}
