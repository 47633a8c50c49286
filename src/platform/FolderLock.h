#pragma once

#include <QLockFile>
#include <QString>

// One writer per data folder: a second window or a writing command finds the lock and who holds it,
// instead of silently overwriting the other's records. A lock left behind by a process that died is
// taken over.
class FolderLock
{
public:
    explicit FolderLock(const QString& folder);

    enum class Result
    {
        Locked,
        HeldElsewhere,
        Unavailable // the folder takes no lock file (read-only, missing): saving will say why
    };
    // Waits up to waitMs for a holder to let go.
    Result tryLock(int waitMs = 0);

    bool isLocked() const { return m_lock.isLocked(); }

    // Who holds the lock, for a message: "Prozess 4711 (kontura) auf laptop".
    QString holder() const;
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    QLockFile m_lock;
};
