#pragma once

#include <QStringList>
#include <QTextStream>

// "kontura check": the birthday check without any window, for terminals and login scripts. Prints one
// line per entry (the day distance, a tab, the sentence). Exit status 0 when something is due, 1 when
// nothing is, 2 on an error.
namespace CheckCommand {

int run(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err);

} // namespace CheckCommand
