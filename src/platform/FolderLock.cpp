#include "FolderLock.h"

#include <QDir>

FolderLock::FolderLock(const QString& folder)
    : m_folder(QDir::cleanPath(folder)), m_lock(m_folder + QStringLiteral("/kontura.lock"))
{
    // Only a dead holder makes a lock stale, never its age: a window may stay open for weeks.
    m_lock.setStaleLockTime(0);
}

FolderLock::Result FolderLock::tryLock(int waitMs)
{
    if (m_lock.tryLock(waitMs))
        return Result::Locked;
    return m_lock.error() == QLockFile::LockFailedError ? Result::HeldElsewhere : Result::Unavailable;
}

QString FolderLock::holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock.getLockInfo(&pid, &host, &application))
        return QStringLiteral("einem anderen Programm");
    return QStringLiteral("Prozess %1 (%2) auf %3")
        .arg(pid)
        .arg(application.isEmpty() ? QStringLiteral("kontura") : application,
             host.isEmpty() ? QStringLiteral("diesem Rechner") : host);
}
