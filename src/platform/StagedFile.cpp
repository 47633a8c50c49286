/*
 * Replaces a file whole through a hidden temporary file beside it, and reports failures as German
 * text built from errno. A StagedFile resolves its target once. Then either open() creates the
 * temporary and the nested Device buffers writes to its descriptor, or stageExisting() links an
 * existing file under the temporary name. finish() flushes, syncs, checks the size on disk and
 * closes; commit() then renames over the target. Device failures land in the StagedFile's error
 * text through fail(), and the destructor deletes any uncommitted temporary.
 */
#include "StagedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Common errno values get a German sentence without a final stop, which fail() adds; any other
// number gets the C library's text.
QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("Kein Speicherplatz mehr auf dem Datenträger");
    case EDQUOT:
        return QStringLiteral("Das Speicherkontingent ist erschöpft");
    case EFBIG:
        return QStringLiteral("Die Datei überschreitet die erlaubte Dateigröße");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case ENOENT:
        return QStringLiteral("Der Ordner existiert nicht");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    case EISDIR:
        return QStringLiteral("Der Pfad ist ein Ordner");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    default:
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

namespace {

// Writes all of bytes or reports why not; EINTR and short writes are part of normal life.
int writeFully(int fd, const char* data, qint64 size)
{
    // Returns 0 once every byte is written, else the failing errno; interrupted calls are
    // repeated, and short writes go on from where they stopped.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC; // a regular file that takes nothing is full
        data += n;
        size -= n;
    }
    return 0;
}

// With Replace, or for a path that is no link, the path itself is the target. A followed link
// resolves through its whole chain when the end exists; otherwise the chain is walked at most 40
// links deep. Example: a links to b and b to a missing c: canonical is empty, so target becomes b,
// then c.
QString resolvedTarget(const QString& path, StagedFile::Links links)
{
    const QFileInfo info(path);
    if (links == StagedFile::Links::Replace || !info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A link to a file not yet there: the file is made where the link points.
    QString target = info.symLinkTarget();
    for (int depth = 0; depth < 40 && QFileInfo(target).isSymLink(); ++depth)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

// Only the owner, group and other flags count: ReadOwner, WriteOwner and ReadGroup give 0640.
mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    if (permissions & QFileDevice::ReadOwner)
        mode |= S_IRUSR;
    if (permissions & QFileDevice::WriteOwner)
        mode |= S_IWUSR;
    if (permissions & QFileDevice::ExeOwner)
        mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup)
        mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther)
        mode |= S_IXOTH;
    return mode;
}

} // namespace

// Collects small writes into large ones; the first failed system write is kept and ends all writing.
class StagedFile::Device final : public QIODevice
{
public:
    explicit Device(StagedFile& file) : m_file(file) { open(QIODevice::WriteOnly); }

    qint64 written() const { return m_written; }

    // Once a write has failed, this and every later call return false without writing; the
    // StagedFile's error text becomes the device's error string.
    bool flushBuffer()
    {
        if (m_failed)
            return false;
        if (m_buffer.isEmpty())
            return true;
        if (const int error = writeFully(m_file.m_fd, m_buffer.constData(), m_buffer.size())) {
            m_failed = true;
            m_file.fail(QStringLiteral("Die Datei %1 kann nicht geschrieben werden"), error);
            setErrorString(m_file.m_error);
            return false;
        }
        m_written += m_buffer.size();
        m_buffer.clear();
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failed)
            return -1;
        // A write that would take the buffer past 64 KiB flushes it first, and one of 64 KiB or
        // more then goes straight to the descriptor. Example: 60000 buffered plus 10000 flushes
        // the 60000 and buffers the 10000.
        if (m_buffer.size() + size > kBufferSize && !flushBuffer())
            return -1;
        if (size >= kBufferSize) {
            if (const int error = writeFully(m_file.m_fd, data, size)) {
                m_failed = true;
                m_file.fail(QStringLiteral("Die Datei %1 kann nicht geschrieben werden"), error);
                setErrorString(m_file.m_error);
                return -1;
            }
            m_written += size;
            return size;
        }
        m_buffer.append(data, size);
        return size;
    }

private:
    static constexpr qint64 kBufferSize = 1 << 16;
    StagedFile& m_file;
    QByteArray m_buffer;
    // Counts the bytes that reached the descriptor; finish() compares them with the size on disk.
    qint64 m_written = 0;
    bool m_failed = false;
};

StagedFile::StagedFile(const QString& path, Links links) : m_target(resolvedTarget(path, links)) {}

StagedFile::~StagedFile()
{
    // The device goes first since it refers to this object; a temporary from a failed step, or one
    // finished but never committed, is deleted.
    m_device.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
}

bool StagedFile::fail(const QString& what, int errorNumber)
{
    // Always returns false, so a step can end with return fail(...); the %1 in what takes the
    // target's native path.
    m_error = what.arg(QDir::toNativeSeparators(m_target)) + QStringLiteral(": ") + systemErrorText(errorNumber) + u'.';
    return false;
}

QString StagedFile::temporaryPattern(const QString& fileName)
{
    return u'.' + fileName + QStringLiteral(".*.tmp");
}

bool StagedFile::open(std::optional<QFileDevice::Permissions> permissions)
{
    struct stat old
    {
    };
    // Given permissions win. Otherwise a regular target passes on its mode, with the setuid,
    // setgid and sticky bits. A missing or non-regular target leaves no mode, and open() then uses
    // 0666 reduced by the umask.
    std::optional<mode_t> mode;
    if (permissions)
        mode = modeOf(*permissions);
    else if (::stat(QFile::encodeName(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 07777;
    // Created with its final permissions: a file for the owner only is never open to others, not even
    // empty, since a reader who opened it then would go on reading what is written later.
    const bool made = makeTemporary([&](const QByteArray& name) {
        // O_EXCL fails with EEXIST instead of opening a file that is already there; makeTemporary
        // then tries another name.
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666));
        return m_fd >= 0;
    });
    if (!made)
        return fail(QStringLiteral("Die Datei %1 kann nicht angelegt werden"), errno);

    // The umask may have taken bits away; the new file gets exactly the intended ones.
    if (mode && ::fchmod(m_fd, *mode) != 0)
        return fail(QStringLiteral("Die Rechte der Datei %1 können nicht gesetzt werden"), errno);
    m_device = std::make_unique<Device>(*this);
    return true;
}

bool StagedFile::makeTemporary(const std::function<bool(const QByteArray& name)>& create)
{
    const QFileInfo target(m_target);
    // Tries up to 100 random base-36 names; only a name that is already taken leads to another
    // try.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden, beside the target (a rename never crosses file systems), and never an existing name.
        m_temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.' +
                      QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        if (create(QFile::encodeName(m_temporary)))
            return true;
        if (errno != EEXIST)
            break;
    }
    // The name is cleared on failure, so the destructor deletes nothing and commit() refuses;
    // errno is kept across the clear for the caller.
    const int error = errno;
    m_temporary.clear();
    errno = error;
    return false;
}

bool StagedFile::stageExisting(const QString& source)
{
    const QByteArray name = QFile::encodeName(source);
    struct stat info
    {
    };
    // A link, or a file with other names, may be written in place by whoever made them.
    if (!m_temporary.isEmpty() || ::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)
        return false;
    // The temporary is a hard link to source, so no bytes are copied and m_fd stays -1, which lets
    // commit() follow directly; link() fails across file systems.
    return makeTemporary(
        [&](const QByteArray& temporary) { return ::link(name.constData(), temporary.constData()) == 0; });
}

QIODevice& StagedFile::device()
{
    Q_ASSERT(m_device);
    return *m_device;
}

bool StagedFile::write(QByteArrayView bytes)
{
    // False before open() and for any short write; after the device's first failure every write
    // fails.
    return m_device && m_device->write(bytes.data(), bytes.size()) == bytes.size();
}

bool StagedFile::finish()
{
    if (!m_device || m_fd < 0)
        return false;
    if (!m_device->flushBuffer())
        return false;
    // EINVAL, for a file that cannot be synced at all, does not fail the step.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        return fail(QStringLiteral("Die Datei %1 kann nicht auf den Datenträger geschrieben werden"), errno);
    struct stat written
    {
    };
    if (::fstat(m_fd, &written) != 0)
        return fail(QStringLiteral("Die Datei %1 kann nicht geprüft werden"), errno);
    if (written.st_size != m_device->written())
        return fail(QStringLiteral("Die Datei %1 ist nach dem Schreiben unvollständig"), EIO);
    // m_fd is set to -1 before close, so the destructor never closes it again, even when close
    // reports an error.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(QStringLiteral("Die Datei %1 kann nicht geschrieben werden"), errno);
    return true;
}

bool StagedFile::commit()
{
    // Only a closed temporary, left by finish() or stageExisting(), that is not yet committed is
    // renamed.
    if (m_temporary.isEmpty() || m_fd >= 0 || m_committed)
        return false;
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(QStringLiteral("Die Datei %1 kann nicht ersetzt werden"), errno);
    // Set right after the rename, so the destructor no longer unlinks the temporary name.
    m_committed = true;
    // The rename itself must reach the disk, or a power cut could bring back the old name.
    const int folder =
        ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool StagedFile::replaceWith(QByteArrayView bytes, std::optional<QFileDevice::Permissions> permissions)
{
    // Each step runs only after the previous one succeeded; the first failure leaves its text in
    // errorString(), and the destructor removes the temporary.
    return open(permissions) && write(bytes) && finish() && commit();
}
