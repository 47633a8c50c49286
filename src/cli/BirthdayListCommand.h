#pragma once

#include <QStringList>
#include <QTextStream>

// "kontura birthday-list": writes the birthday list file as the window does, without opening it, and
// prints its path. Exit status 0 when written, 2 on an error.
namespace BirthdayListCommand {

int run(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err);

} // namespace BirthdayListCommand
