#pragma once

#include "AppPaths.h"
#include "config/Settings.h"

#include <functional>

class UserPrompts;

// The start-up steps that make sure config.ini exists and carries every key, then read it: create the
// data folder, offer an older version's file, create the defaults, upgrade, read.
namespace ConfigStartup {

enum class Outcome
{
    Ready,      // settings hold the file's values
    EndProgram, // a message saying that the program ends has been shown
    Failed,     // the file exists but could not be read
};

struct Result
{
    Outcome outcome = Outcome::Failed;
    Settings settings;
};

using StatusSink = std::function<void(const QString&)>;

Result prepare(const AppPaths& paths, UserPrompts& prompts, const StatusSink& status);

} // namespace ConfigStartup
