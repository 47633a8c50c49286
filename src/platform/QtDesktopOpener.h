#pragma once

#include "DesktopOpener.h"

// QDesktopServices hands the URL to xdg-open and returns at once.
class QtDesktopOpener final : public DesktopOpener
{
public:
    bool openUrl(const QUrl& url) override;
};
