#pragma once

#include <QString>

class DesktopOpener;
class UserPrompts;

namespace WebAddress {

// Hands url to the desktop's browser; when it cannot, shows failureMessage. True when handed over.
bool open(DesktopOpener& opener, UserPrompts& prompts, const QString& url, const QString& failureMessage);

} // namespace WebAddress
