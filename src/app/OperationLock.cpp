#include "OperationLock.h"

#include "MainWindow.h"

OperationLock::OperationLock(MainWindow& window) : m_window(window)
{
    m_window.lockCommands();
}

OperationLock::~OperationLock()
{
    if (m_window.commandsLocked())
        m_window.unlockCommands();
}
