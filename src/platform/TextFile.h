#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include "StagedFile.h"

#include <functional>
#include <memory>
#include <optional>

// Reading and writing the program's text files: Windows-1252, CR LF line ends, atomic replacement.
namespace TextFile {

// Splits on CR LF or a lone LF. A final line end does not open another line, so "" has no lines
// and "\r\n" has one empty line.
QStringList splitLines(QStringView text);

// Every line followed by CR LF, encoded as Windows-1252. Returns the characters that have no
// Windows-1252 byte (empty on success); nothing is ever replaced by "?".
QString encodeLines(const QStringList& lines, QByteArray& out);

std::optional<QByteArray> readBytes(const QString& path, QString* error = nullptr);
std::optional<QStringList> readLines(const QString& path, QString* error = nullptr);

// Writes to a temporary file beside path, checks every write, syncs it to disk and renames it over
// path, so a crash or a full disk leaves either the old or the new file, never a short one. A link at
// path is followed: its target gets the new bytes.
bool writeAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr,
                     std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The same for a file too big to hold in memory first: write() streams into the temporary file and
// returns false (with its reason in error) to leave the old file as it was.
bool writeAtomically(const QString& path, const std::function<bool(QIODevice&, QString*)>& write,
                     QString* error = nullptr);
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr,
                std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Takes one line at a time; the view need only last for the call.
using LineSink = std::function<void(QStringView line)>;
// The same for lines that produce() hands to its sink one by one: encoded and written as they come,
// so the whole text never exists at once. Characters without a Windows-1252 byte fail the write, as
// above, and leave the old file as it was.
bool writeLines(const QString& path, const std::function<void(const LineSink&)>& produce, QString* error = nullptr);

// Copies source over target through a temporary file, so target is never left half-written.
bool copyAtomically(const QString& source, const QString& target, QString* error = nullptr,
                    StagedFile::Links links = StagedFile::Links::Follow);

// The copy, complete on disk but not yet in place: commit() puts it there. nullptr with error set.
std::unique_ptr<StagedFile> stageCopy(const QString& source, const QString& target, StagedFile::Links links,
                                      QString* error = nullptr);

} // namespace TextFile
