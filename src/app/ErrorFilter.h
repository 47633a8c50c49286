#pragma once

#include <QString>

// Unhandled errors whose text shows they come from one of the operating-system calls the program
// knows to fail harmlessly (access denied, invalid handle, a closed window) are dropped; every other
// one is shown and the program goes on.
namespace ErrorFilter {

bool isSilenced(const QString& message);

} // namespace ErrorFilter
