#pragma once

#include "platform/DesktopOpener.h"

#include <QList>

class RecordingOpener final : public DesktopOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return succeed;
    }
    QList<QUrl> opened;
    bool succeed = true; // false: the desktop has no program for it
};
