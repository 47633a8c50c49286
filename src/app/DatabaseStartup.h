#pragma once

#include <QString>

#include <functional>

class DatabaseStore;
class UserPrompts;

// The start-up step that makes sure the database file exists: an older version's file taken over, or a
// new one created, each when the user agrees.
namespace DatabaseStartup {

using StatusSink = std::function<void(const QString&)>;

// False when the program must end: the user declined, or the file could not be made; the message
// saying so has been shown.
bool ensureDatabase(DatabaseStore& store, UserPrompts& prompts, const StatusSink& status);

} // namespace DatabaseStartup
