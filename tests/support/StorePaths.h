#pragma once

#include "records/DatabaseStore.h"
#include "support/TempDataDir.h"

// A database store's files in dir under their default names, and where an older version's file may lie.
inline DatabaseStore::Paths storePaths(const TempDataDir& dir, const QStringList& olderFiles = {})
{
    return {dir.file("daten.kx"),
            dir.file("daten1.bak"),
            dir.file("daten2.bak"),
            dir.file("daten3.bak"),
            dir.file("config.ini"),
            dir.path(),
            olderFiles};
}
