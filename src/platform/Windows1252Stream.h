#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <cstring>
#include <vector>

// Lines written to a device as Windows-1252 with CR LF, through a large buffer of its own: for files
// of millions of lines, which are never held whole as text. A character without a Windows-1252 byte
// is noted and left out, and fails the whole write at finish(): nothing is ever replaced silently.
class Windows1252Stream
{
public:
    explicit Windows1252Stream(QIODevice& out);

    // Bytes that are already Windows-1252, markup for example.
    void put(QByteArrayView bytes)
    {
        // Inline, so that the many short constants of a page are copied without a call.
        if (bytes.isEmpty())
            return;
        if (m_used + bytes.size() <= qsizetype(m_chunk.size())) {
            std::memcpy(m_chunk.data() + m_used, bytes.data(), std::size_t(bytes.size()));
            m_used += bytes.size();
        } else {
            putAfterFlush(bytes);
        }
    }
    void put(char byte)
    {
        if (m_used == qsizetype(m_chunk.size()))
            flush();
        m_chunk.data()[m_used++] = byte;
    }
    void put(QStringView text);
    void put(QChar character)
    {
        if (character.unicode() < 0x80)
            put(char(character.unicode()));
        else
            putEncoded(character);
    }
    void endLine() { put(QByteArrayView("\r\n")); }

    // Writes what is left; false, with the reason, when a character had no byte or a write failed.
    bool finish(QString* error);

private:
    void putAfterFlush(QByteArrayView bytes);
    void putEncoded(QChar character);
    void flush();

    QIODevice& m_out;
    std::vector<char> m_chunk; // not a QByteArray: data() must cost nothing
    qsizetype m_used = 0;
    QString m_missing;
    bool m_written = true;
};
