#pragma once

#include <QString>
#include <QUrl>

// Opens a file, folder or URL with the program the desktop associates with it, without waiting.
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    bool openPath(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }
};
