/*
 * Two filesystem helpers: one picks the most recently modified of several candidate files, the
 * other creates a folder that only its owner can use.
 */
#include "FileSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileSystem {

QString newestExistingFile(const QStringList& candidates)
{
    QString best;
    QDateTime bestTime;
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        // Folders and missing paths are skipped; the strict comparison keeps the earlier candidate
        // when times are equal.
        if (info.isFile() && (best.isEmpty() || info.lastModified() > bestTime)) {
            best = candidate;
            bestTime = info.lastModified();
        }
    }
    return best;
}

bool createPrivateFolder(const QString& path)
{
    QDir dir(path);
    // An existing folder is left as it is, and its permissions are not changed.
    if (dir.exists())
        return true;
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace FileSystem
