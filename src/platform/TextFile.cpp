/*
 * Reads Windows-1252 text files line by line and writes them whole through StagedFile, so a target
 * is either fully replaced or left as it was. Reading takes the file at its size and splits it on
 * LF, dropping a CR just before it; writing from a list ends each line in CR LF. Errors go to an
 * optional string that may be null, and stageCopy finishes a copy for the caller to commit later.
 */
#include "TextFile.h"

#include "Windows1252.h"
#include "Windows1252Stream.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <type_traits>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The lines of text or of Windows-1252 bytes (one byte a character, so both split alike); toString makes
// each line's string.
template <typename View, typename ToString> QStringList linesOf(View text, ToString toString)
{
    using Char = std::conditional_t<std::is_same_v<View, QByteArrayView>, char, QChar>;
    // The last line ends at the final byte, so a closing LF adds no empty line, and an empty text
    // gives no lines. Example: a CR LF CR LF b LF gives 'a', '' and 'b'.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = text.indexOf(Char(u'\n'), start);
        if (end < 0) {
            lines.append(toString(text.sliced(start)));
            break;
        }
        qsizetype lineEnd = end;
        // lineEnd > start keeps an empty line from looking back into the one before it; only a CR
        // right before the LF is dropped, and one elsewhere stays in the line.
        if (lineEnd > start && text[lineEnd - 1] == Char(u'\r'))
            --lineEnd;
        lines.append(toString(text.sliced(start, lineEnd - start)));
        start = end + 1;
    }
    return lines;
}

} // namespace

namespace TextFile {

QStringList splitLines(QStringView text)
{
    return linesOf(text, [](QStringView line) { return line.toString(); });
}

QString encodeLines(const QStringList& lines, QByteArray& out)
{
    // Example: 'ab' and 'c' need 2 + 2 + 1 + 2 = 7 bytes.
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    // Encoded straight into the result: one byte per character, so its size is known in advance.
    out.resize(total);
    char* at = out.data();
    QString missing;
    for (const QString& line : lines) {
        // A line with unencodable characters is skipped, and its characters are gathered once each
        // in order of first appearance. Any such character empties out at the end, so an empty
        // result means success.
        if (!Windows1252::encodeInto(line, at)) {
            for (const QChar c : Windows1252::unencodableCharacters(line)) {
                if (!missing.contains(c))
                    missing.append(c);
            }
            continue;
        }
        at += line.size();
        *at++ = '\r';
        *at++ = '\n';
    }
    if (!missing.isEmpty())
        out.clear();
    return missing;
}

std::optional<QByteArray> readBytes(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    // Read at the size the file has: readAll() would grow its buffer past it to find the end, which
    // for a big import doubles what the bytes take.
    QByteArray bytes;
    // Sequential devices and files of size 0 skip the sized read and get everything from
    // readAll(); a failed read counts as 0 bytes.
    if (const qint64 size = file.size(); !file.isSequential() && size > 0) {
        bytes.resize(size);
        const qint64 got = file.read(bytes.data(), size);
        bytes.truncate(std::max<qint64>(got, 0));
    }
    if (file.error() == QFileDevice::NoError)
        bytes += file.readAll(); // what a growing or special file holds beyond its size
    // An empty file gives an empty array, not nullopt; only an open or read error gives nullopt.
    if (file.error() != QFileDevice::NoError) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

std::optional<QStringList> readLines(const QString& path, QString* error)
{
    const auto bytes = readBytes(path, error);
    if (!bytes)
        return std::nullopt;
    // Decoded line by line: the whole file never exists a second time as one text.
    return linesOf(QByteArrayView(*bytes), [](QByteArrayView line) { return Windows1252::decode(line); });
}

bool writeAtomically(const QString& path, QByteArrayView bytes, QString* error,
                     std::optional<QFileDevice::Permissions> permissions)
{
    // The target's links are followed, as StagedFile does by default.
    StagedFile file(path);
    if (!file.replaceWith(bytes, permissions)) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool writeAtomically(const QString& path, const std::function<bool(QIODevice&, QString*)>& write, QString* error)
{
    StagedFile file(path);
    if (!file.open()) {
        setError(error, file.errorString());
        return false;
    }
    // When the writer returns false, nothing is finished or committed, and the temporary goes with
    // file at the end of scope.
    QString reason;
    if (!write(file.device(), &reason)) {
        // A failed write of the file itself says more than the writer's own words.
        const QString fileError = file.errorString();
        setError(error, !fileError.isEmpty() ? fileError : reason);
        return false;
    }
    // commit() runs only after finish() has succeeded.
    if (!file.finish() || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error,
                std::optional<QFileDevice::Permissions> permissions)
{
    QByteArray bytes;
    // Nothing is written when any character is missing, and the message lists each missing
    // character once.
    const QString missing = encodeLines(lines, bytes);
    if (!missing.isEmpty()) {
        setError(error, QStringLiteral("Zeichen ohne Windows-1252-Entsprechung: %1").arg(missing));
        return false;
    }
    return writeAtomically(path, bytes, error, permissions);
}

bool writeLines(const QString& path, const std::function<void(const LineSink&)>& produce, QString* error)
{
    return writeAtomically(
        path,
        [&](QIODevice& file, QString* reason) {
            // Each line that produce hands over is put on the stream and ended; the stream's
            // finish() gives the result and the reason.
            Windows1252Stream stream(file);
            produce([&stream](QStringView line) {
                stream.put(line);
                stream.endLine();
            });
            return stream.finish(reason);
        },
        error);
}

// The copy is complete on disk but not in place: the caller commits it, possibly together with
// other staged files. The new file takes the source's permissions; any failure returns null, and
// destroying the StagedFile removes its temporary.
std::unique_ptr<StagedFile> stageCopy(const QString& source, const QString& target, StagedFile::Links links,
                                      QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2.")
                            .arg(QDir::toNativeSeparators(source), in.errorString()));
        return nullptr;
    }
    auto out = std::make_unique<StagedFile>(target, links);
    if (!out->open(in.permissions())) {
        setError(error, out->errorString());
        return nullptr;
    }
    QByteArray chunk;
    while (!in.atEnd()) {
        // Reads in chunks of 1 MiB, so a large file never sits in memory whole.
        chunk = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError) {
            setError(error, QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2.")
                                .arg(QDir::toNativeSeparators(source), in.errorString()));
            return nullptr;
        }
        if (!out->write(chunk)) {
            setError(error, out->errorString());
            return nullptr;
        }
    }
    if (!out->finish()) {
        setError(error, out->errorString());
        return nullptr;
    }
    return out;
}

bool copyAtomically(const QString& source, const QString& target, QString* error, StagedFile::Links links)
{
    // Stages the copy and commits it in one call; a failed commit leaves the old target in place.
    const auto staged = stageCopy(source, target, links, error);
    if (!staged)
        return false;
    if (!staged->commit()) {
        setError(error, staged->errorString());
        return false;
    }
    return true;
}

} // namespace TextFile
