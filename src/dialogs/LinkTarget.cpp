/*
 * Tells what a record's link names by asking the file system first, and by looking at how the text
 * starts only when nothing exists at that path.
 */
#include "LinkTarget.h"

#include <QFileInfo>

namespace LinkTarget {

Kind classify(const QString& link)
{
    const QFileInfo info(link);
    if (!link.isEmpty() && info.exists())
        return info.isDir() ? Kind::Folder : Kind::File;
    for (const char* start : {"www.", "http:", "https:"}) {
        if (link.startsWith(QLatin1String(start), Qt::CaseInsensitive))
            return Kind::WebAddress;
    }
    return Kind::Unknown;
}

} // namespace LinkTarget
