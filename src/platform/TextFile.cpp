#include "TextFile.h"

#include "Windows1252.h"

#include <QFile>
#include <QSaveFile>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

namespace TextFile {

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            lines.append(text.sliced(start).toString());
            break;
        }
        qsizetype lineEnd = end;
        if (lineEnd > start && text[lineEnd - 1] == u'\r')
            --lineEnd;
        lines.append(text.sliced(start, lineEnd - start).toString());
        start = end + 1;
    }
    return lines;
}

QString encodeLines(const QStringList& lines, QByteArray& out)
{
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    // Encoded straight into the result: one byte per character, so its size is known in advance.
    out.resize(total);
    char* at = out.data();
    QString missing;
    for (const QString& line : lines) {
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
    QByteArray bytes = file.readAll();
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
    return splitLines(Windows1252::decode(*bytes));
}

bool writeAtomically(const QString& path, QByteArrayView bytes, QString* error,
                     std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    if (permissions)
        file.setPermissions(*permissions);
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

bool writeAtomically(const QString& path, const std::function<bool(QIODevice&, QString*)>& write, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    QString reason;
    if (!write(file, &reason)) {
        setError(error, reason.isEmpty() ? file.errorString() : reason);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error,
                std::optional<QFileDevice::Permissions> permissions)
{
    QByteArray bytes;
    const QString missing = encodeLines(lines, bytes);
    if (!missing.isEmpty()) {
        setError(error, QStringLiteral("Zeichen ohne Windows-1252-Entsprechung: %1").arg(missing));
        return false;
    }
    return writeAtomically(path, bytes, error, permissions);
}

bool copyAtomically(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, in.errorString());
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, out.errorString());
        return false;
    }
    out.setPermissions(in.permissions());
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError || out.write(chunk) != chunk.size()) {
            setError(error, in.error() != QFileDevice::NoError ? in.errorString() : out.errorString());
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        setError(error, out.errorString());
        return false;
    }
    return true;
}

} // namespace TextFile
