#pragma once

#include <QStringList>
#include <QTextStream>

class DesktopNotifier;

// "kontura check": the birthday check without any window, for terminals and login scripts. Prints one
// line per entry (the day distance, a tab, the sentence); with --notify it also posts one desktop
// notification listing them, and none when nothing is due. Exit status 0 when something is due, 1 when
// nothing is, 2 on an error (the notification included).
namespace CheckCommand {

int run(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err,
        DesktopNotifier& notifier);

} // namespace CheckCommand
