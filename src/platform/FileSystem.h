#pragma once

#include <QString>
#include <QStringList>

namespace FileSystem {

// The existing file with the latest modification time; on equal times the earlier one wins.
// Empty when none exists.
QString newestExistingFile(const QStringList& candidates);

// Creates the folder and its parents, readable by the owner only: the data folder holds the mail password.
bool createPrivateFolder(const QString& path);

} // namespace FileSystem
