#include "DatabaseStore.h"

#include "platform/FileSystem.h"
#include "platform/StagedFile.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

#include <memory>
#include <vector>

DatabaseStore::DatabaseStore(Paths paths, QChar separator) : m_paths(std::move(paths)), m_separator(separator) {}

bool DatabaseStore::exists() const
{
    return QFileInfo::exists(m_paths.database);
}

QString DatabaseStore::olderVersionsDatabase() const
{
    return exists() ? QString() : FileSystem::newestExistingFile(m_paths.oldDatabaseCandidates);
}

bool DatabaseStore::takeOver(const QString& olderFile, QString* error)
{
    return TextFile::copyAtomically(olderFile, m_paths.database, error);
}

bool DatabaseStore::create(QString* error)
{
    return DatabaseFile::createEmpty(m_paths.database, error);
}

std::optional<DatabaseFile::Content> DatabaseStore::read(QString* error, const DatabaseFile::Selection& selection)
{
    const auto bytes = TextFile::readBytes(m_paths.database, error);
    if (!bytes)
        return std::nullopt;
    remember(*bytes);
    DatabaseFile::Content content = DatabaseFile::parse(*bytes, m_separator, selection);
    m_oldFormatLoaded = content.oldFormatLoaded;
    return content;
}

namespace {

std::optional<std::pair<qint64, qint64>> sizeAndTime(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair{qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

} // namespace

void DatabaseStore::removeLeftoverTemporaries() const
{
    const std::pair<QString, StagedFile::Links> written[] = {{m_paths.database, StagedFile::Links::Follow},
                                                             {m_paths.backup1, StagedFile::Links::Replace},
                                                             {m_paths.backup2, StagedFile::Links::Replace},
                                                             {m_paths.backup3, StagedFile::Links::Replace}};
    for (const auto& [path, links] : written) {
        const QFileInfo target(StagedFile(path, links).targetPath());
        QDir folder = target.absoluteDir();
        const QStringList leftovers = folder.entryList({StagedFile::temporaryPattern(target.fileName())},
                                                       QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : leftovers)
            folder.remove(name);
    }
}

void DatabaseStore::remember(const QByteArray& bytes)
{
    Stamp stamp;
    if (const auto now = sizeAndTime(m_paths.database)) {
        stamp.exists = true;
        stamp.size = now->first;
        stamp.modifiedNs = now->second;
    }
    stamp.hash = qHash(bytes);
    m_stamp = stamp;
}

bool DatabaseStore::changedSinceRead() const
{
    if (!m_stamp)
        return false;
    const auto now = sizeAndTime(m_paths.database);
    if (now.has_value() != m_stamp->exists)
        return true;
    if (!now || (now->first == m_stamp->size && now->second == m_stamp->modifiedNs))
        return false;
    // Touched, or rewritten with other bytes? Only the content tells.
    const auto bytes = TextFile::readBytes(m_paths.database);
    return !bytes || bytes->size() != m_stamp->size || qHash(*bytes) != m_stamp->hash;
}

bool DatabaseStore::save(const QList<AddressRecord>& records, QString* error, Overwrite overwrite)
{
    // Serialise first: a list that cannot be written must not touch any file.
    QByteArray bytes;
    if (const QString reason = DatabaseFile::serialize(records, m_separator, bytes); !reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }

    if (overwrite == Overwrite::IfUnchanged && changedSinceRead()) {
        if (error)
            *error = QStringLiteral("Die Datenbank-Datei %1 wurde seit dem Einlesen von einem anderen Programm "
                                    "geändert; sie wird nicht überschrieben")
                         .arg(QDir::toNativeSeparators(m_paths.database));
        return false;
    }

    // Everything is staged complete on disk before any name changes: the new list, then the rotated
    // backups. A failure in any of them (a full disk, a size limit) leaves the database and every
    // backup byte for byte as they were, however often the save is tried again.
    StagedFile database(m_paths.database);
    if (!database.open() || !database.write(bytes) || !database.finish()) {
        if (error)
            *error = database.errorString();
        return false;
    }
    std::vector<std::unique_ptr<StagedFile>> copies;
    enum class Rotated
    {
        No,
        Yes
    };
    const auto stage = [&](const QString& source, const QString& target, Rotated rotated = Rotated::Yes) {
        if (!QFileInfo::exists(source))
            return true;
        // A link planted where a copy belongs is replaced, never written through.
        auto link = std::make_unique<StagedFile>(target, StagedFile::Links::Replace);
        // The rotated files are only ever replaced whole, so a backup can be a second name of the file
        // before it: the bytes are not copied, and after the renames every file has one name again.
        if (rotated == Rotated::Yes && link->stageExisting(source)) {
            copies.push_back(std::move(link));
            return true;
        }
        auto copy = TextFile::stageCopy(source, target, StagedFile::Links::Replace, error);
        if (!copy)
            return false;
        copies.push_back(std::move(copy));
        return true;
    };
    if (!stage(m_paths.backup2, m_paths.backup3) || !stage(m_paths.backup1, m_paths.backup2) ||
        !stage(m_paths.database, m_paths.backup1))
        return false;
    if (m_oldFormatLoaded) {
        const QFileInfo db(m_paths.database);
        if (!stage(m_paths.database, db.absolutePath() + QStringLiteral("/alt-1-3-") + db.fileName(), Rotated::No) ||
            !stage(m_paths.configFile, m_paths.dataDirectory + QStringLiteral("alt-1-3-config.ini"), Rotated::No))
            return false;
    }

    // Oldest first, the database last: a crash between two renames leaves a backup twice, never a gap.
    for (const auto& copy : copies) {
        if (!copy->commit()) {
            if (error)
                *error = copy->errorString();
            return false;
        }
    }
    if (!database.commit()) {
        if (error)
            *error = database.errorString();
        return false;
    }
    m_oldFormatLoaded = false;
    remember(bytes);
    return true;
}
