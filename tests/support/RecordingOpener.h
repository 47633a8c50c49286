#pragma once

#include "platform/DesktopOpener.h"

#include <QList>

class RecordingOpener final : public DesktopOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};
