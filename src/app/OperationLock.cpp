/*
 * Closes the command lock on construction and reopens it at scope end, unless it is already open.
 */
#include "OperationLock.h"

#include "CommandContext.h"

// The lock closes here, so a command holding an OperationLock keeps every command button disabled
// from this line on.
OperationLock::OperationLock(CommandContext& context) : m_context(context)
{
    m_context.lockCommands();
}

// If the command already reopened the lock itself, it is left open and not unlocked a second time.
OperationLock::~OperationLock()
{
    if (m_context.commandsLocked())
        m_context.unlockCommands();
}
