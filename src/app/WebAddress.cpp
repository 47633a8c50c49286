/*
 * Opens a web address through the desktop opener and, only when that fails, shows the given error
 * through the prompts.
 */
#include "WebAddress.h"

#include "platform/DesktopOpener.h"
#include "platform/UserPrompts.h"

#include <QUrl>

namespace WebAddress {

bool open(DesktopOpener& opener, UserPrompts& prompts, const QString& url, const QString& failureMessage)
{
    if (opener.openUrl(QUrl(url)))
        return true;
    prompts.showError(failureMessage);
    return false;
}

} // namespace WebAddress
