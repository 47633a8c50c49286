#pragma once

#include "config/Settings.h"
#include "records/DatabaseStore.h"

#include <QString>
#include <QStringList>

// Where the program and its data live, fixed once at start.
struct AppPaths
{
    QString programDirectory; // ends in "/"
    bool portableMode = false;
    QString dataDirectory; // ends in "/"
    QString userFolder;    // the user's home, ends in "/"
    QString systemDriveRoot;
    QString autostartDirectory; // the desktop's autostart entries, ends in "/"

    QString configPath() const { return dataDirectory + QStringLiteral("config.ini"); }

    // A configured file name with a folder part ("/" or "\") is used as it is; a bare name lies in the
    // data folder, and an empty one names the data folder itself.
    QString resolve(const QString& configuredName) const;
    // Where one of the configured files lies.
    QString resolve(const Settings& settings, DataFile which) const { return resolve(settings.file(which)); }

    // The manual: beside the program when it lies there (a build or a portable folder), else where an
    // installation puts it (share/kontura beside bin); the first when neither exists, so the failure
    // names the classic place.
    QString manual() const;

    // Places where an older version may have left fileName, in order of preference on equal age.
    QStringList oldFileCandidates(const QString& fileName) const;

    // Where the database store finds the database, its backups and config.ini; with an older version's
    // leftovers to look for when asked (only the window offers to take them over).
    enum class OldDatabases
    {
        Ignore,
        LookFor
    };
    DatabaseStore::Paths databaseStorePaths(const Settings& settings, OldDatabases old = OldDatabases::Ignore) const;

    // The data folder is dataDirOverride when given; else "Data" two levels above the program when a
    // "portable.kx" lies beside it; else $APPDATA/Kontura or Kontura in the XDG data folder.
    static AppPaths determine(const QString& programDirectory, const QString& dataDirOverride = {});
};
