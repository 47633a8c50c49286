#pragma once

class CommandContext;

// The window's operation lock, closed while one command runs: the command buttons stay disabled, so no
// second command starts over the first. The lock reopens when this scope ends, on every way out of the
// command (an early return, an exception); a command that reopened it itself, to leave the window usable
// behind a message, is left as it is.
class [[nodiscard]] OperationLock
{
public:
    explicit OperationLock(CommandContext& context);
    ~OperationLock();
    OperationLock(const OperationLock&) = delete;
    OperationLock& operator=(const OperationLock&) = delete;

private:
    CommandContext& m_context;
};
