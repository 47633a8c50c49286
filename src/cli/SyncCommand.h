#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// "kontura sync": the address book synced with its CardDAV server, without a window.
namespace SyncCommand {

// Exit status 0 synced, 1 synced with records kept twice after conflicts, 2 an error.
int run(const QStringList& arguments, const QString& programDirectory, QTextStream& out, QTextStream& err);

} // namespace SyncCommand
