#pragma once

#include "AddressRecord.h"
#include "DatabaseFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The database file on disk: finding or creating it at start, reading it, and saving with the
// rotation of three backup copies.
class DatabaseStore
{
public:
    struct Paths
    {
        QString database;
        QString backup1; // newest
        QString backup2;
        QString backup3; // oldest
        QString configFile;
        QString dataDirectory;
        QStringList oldDatabaseCandidates; // where an older version may have left its "daten.kx"
    };

    DatabaseStore(Paths paths, QChar separator);

    const Paths& paths() const { return m_paths; }
    QChar separator() const { return m_separator; }
    bool oldFormatLoaded() const { return m_oldFormatLoaded; }

    bool exists() const;
    // When there is no database yet: the newest file an older version left, to offer taking it over;
    // empty when there is none.
    QString olderVersionsDatabase() const;
    // Copies an older version's file into place, atomically.
    bool takeOver(const QString& olderFile, QString* error = nullptr);
    // Creates the file with one line of 29 "|" (replacing any file of that name).
    bool create(QString* error = nullptr);

    // The records of the file, or nullopt when it cannot be read. Records read with less than the whole
    // selection must not be saved.
    std::optional<DatabaseFile::Content> read(QString* error = nullptr, const DatabaseFile::Selection& selection = {});

    // Removes the temporary files a save left behind when its process was killed. Only for the one
    // writer that holds the data folder's lock: another writer's file would be in use.
    void removeLeftoverTemporaries() const;

    // Whether the file on disk is no longer the one read last (or written last): another program
    // changed, replaced or removed it. False before the first read.
    bool changedSinceRead() const;

    enum class Overwrite
    {
        IfUnchanged, // a file changed by another program is refused with a message
        Always       // the user was asked and agreed
    };

    // Writes the list, rotates the backups (2 over 3, 1 over 2, the database over 1) and keeps the
    // older version's files once when a header line was removed, all or nothing: on failure the
    // database and its backups are the ones from before, and error says why.
    bool save(const QList<AddressRecord>& records, QString* error = nullptr,
              Overwrite overwrite = Overwrite::IfUnchanged);

private:
    // What the file was when read or written, to notice another writer.
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        size_t hash = 0;
    };
    void remember(const QByteArray& bytes);

    Paths m_paths;
    std::optional<Stamp> m_stamp;
    QChar m_separator;
    bool m_oldFormatLoaded = false;
};
