#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Whether a window can be shown here. Without one, the user reads one clear line instead of Qt's
// abort with its advice to reinstall the application.
namespace GraphicalSession {

// The line to print when no display is named at all; empty when a platform may start.
QString missingDisplayMessage(const QProcessEnvironment& environment, const QStringList& arguments);

// Held while the QApplication is constructed. Should no platform plugin start (a display named but
// not reachable), it prints one line and ends the process with status 2; the messages Qt wrote on
// the way are dropped then, and passed on as usual after a successful start.
class StartGuard
{
public:
    StartGuard();
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;
};

} // namespace GraphicalSession
