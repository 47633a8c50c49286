/*
 * Runs backup and restore for the menus: each call returns at once when no book is open, holds an
 * OperationLock for the rest of the call, and builds a fresh BackupRestore from the book's current
 * database path and user folder.
 */
#include "DataCommands.h"

#include "AddressBook.h"
#include "OperationLock.h"
#include "records/BackupRestore.h"

#include <QWidget>

namespace {

BackupRestore backupRestore(CommandContext& context)
{
    // The status lambda holds the context by reference and reports through setStatus.
    return BackupRestore(context.book().store().paths().database, context.book().paths().userFolder,
                         context.services().prompts, [&context](const QString& text) { context.setStatus(text); });
}

} // namespace

DataCommands::DataCommands(CommandContext& context)
    : QObject(&context.window()), m_context(context), m_services(context.services())
{
}

void DataCommands::backUpData()
{
    if (!m_context.book().isOpen())
        return;
    const OperationLock lock(m_context);
    backupRestore(m_context).backup();
    m_context.focusList();
}

void DataCommands::restoreData()
{
    if (!m_context.book().isOpen())
        return;
    const OperationLock lock(m_context);
    if (backupRestore(m_context).restore() == BackupRestore::RestoreOutcome::Restored) {
        // Closing must not offer to save the old list over the file just restored.
        m_context.book().setModified(false);
        m_context.window().close();
        return;
    }
    m_context.focusList();
}
