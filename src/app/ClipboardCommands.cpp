/*
 * Copies the shown record, its address label or one of its two mail addresses to the clipboard,
 * using the editors' current values. Each copy holds the operation lock, sets a status, puts the
 * text on the clipboard and ends with finishCommand. The record copy and the label copy first
 * require a selected row; the mail copies do not.
 */
#include "ClipboardCommands.h"

#include "AddressBook.h"
#include "OperationLock.h"
#include "RecordEditorPanel.h"
#include "output/RecordTextBlock.h"
#include "platform/Clipboard.h"
#include "records/FieldCatalog.h"

ClipboardCommands::ClipboardCommands(CommandContext& context)
    : QObject(&context.window()), m_context(context), m_services(context.services())
{
}

void ClipboardCommands::copyRecordToClipboard()
{
    if (!m_context.requireSelection())
        return;
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Datensatz wird in Zwischenablage kopiert!"));
    const QStringList lines =
        RecordTextBlock::lines(m_context.shownRecord(), m_context.book().settings().columnCaptions());
    const QString lineEnd = QStringLiteral("\r\n");
    // The lines are joined with CRLF and the text gets one final CRLF, except when there are no
    // lines, which gives an empty text.
    m_services.clipboard.setText(lines.join(lineEnd) + (lines.isEmpty() ? QString() : lineEnd));
    m_context.finishCommand(QStringLiteral("Datensatz erfolgreich in Zwischenablage kopiert!"));
}

void ClipboardCommands::copyAddressToClipboard()
{
    if (!m_context.requireSelection())
        return;
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("Adressdaten werden in die Zwischenablage kopiert!"));
    const QStringList lines = RecordTextBlock::addressLabel(m_context.shownRecord());
    // The label always ends with CRLF, so an empty label still puts a bare line end on the
    // clipboard.
    m_services.clipboard.setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    m_context.finishCommand(QStringLiteral("Adressdaten erfolgreich in die Zwischenablage kopiert!"));
}

void ClipboardCommands::copyMailAddress(int field)
{
    // Nothing checks for a selection, so with no row selected the mail editor's current value is
    // copied as it stands.
    const OperationLock lock(m_context);
    m_context.setStatus(QStringLiteral("E-Mail-Adresse wird in Zwischenablage kopiert!"));
    m_services.clipboard.setText(m_context.shownValue(field));
    m_context.finishCommand(QStringLiteral("E-Mail-Adresse erfolgreich in Zwischenablage kopiert!"));
}

void ClipboardCommands::copyPrivateMailToClipboard()
{
    copyMailAddress(Field::PeMail);
}

void ClipboardCommands::copyBusinessMailToClipboard()
{
    copyMailAddress(Field::GeMail);
}
