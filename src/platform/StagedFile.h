#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A file that replaces its target whole or not at all. The bytes go to a temporary file beside the
// target; every write is checked, the data synced and its size verified before the rename, so a full
// disk, a quota or a file-size limit leaves the old file as it was and says why. QSaveFile alone does
// not report every failed final write, which once let an empty file replace a database.
//
// Several staged files can be finished first and committed together afterwards, so a failure in any
// of them changes none of their targets.
class StagedFile
{
public:
    enum class Links
    {
        Follow, // a link the user made stays a link; its target gets the new bytes
        Replace // a link where a copy belongs is replaced by the file, never written through
    };

    explicit StagedFile(const QString& path, Links links = Links::Follow);
    ~StagedFile(); // removes the temporary file unless committed
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary file. The new file gets permissions when given, else those of the file it
    // replaces, else the usual ones for a new file.
    bool open(std::optional<QFileDevice::Permissions> permissions = std::nullopt);

    // Instead of open(), write() and finish(): stages source itself under a second name, when it is a
    // regular file of one name on the target's file system, so its bytes need no copy. Meant for files
    // that are only ever replaced whole, never written in place. False, with nothing staged, otherwise.
    bool stageExisting(const QString& source);

    // Buffered writing; the first failure sticks, and every later write fails too.
    QIODevice& device();
    bool write(QByteArrayView bytes);

    // Flushes, syncs and checks the size on disk: the new file is complete, not yet in place.
    bool finish();
    // Renames the finished file over the target and syncs the folder.
    bool commit();

    // open, write, finish and commit in one.
    bool replaceWith(QByteArrayView bytes, std::optional<QFileDevice::Permissions> permissions = std::nullopt);

    // The names of the temporary files for a target named fileName, as a wildcard.
    static QString temporaryPattern(const QString& fileName);

    // Why the last step failed, in German, with the path concerned.
    QString errorString() const { return m_error; }
    QString targetPath() const { return m_target; }

private:
    class Device;
    bool fail(const QString& what, int errorNumber);
    // A new hidden name beside the target; the file is made by create, which says no with errno.
    bool makeTemporary(const std::function<bool(const QByteArray& name)>& create);

    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    bool m_committed = false;
    QString m_error;
    std::unique_ptr<Device> m_device;
};

// The reason for a failed system call as a user reads it.
QString systemErrorText(int errorNumber);
