#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>

// Lines written to a device as Windows-1252 with CR LF, through a large buffer of its own: for files
// of millions of lines, which are never held whole as text. A character without a Windows-1252 byte
// is noted and left out, and fails the whole write at finish(): nothing is ever replaced silently.
class Windows1252Stream
{
public:
    explicit Windows1252Stream(QIODevice& out);

    // Bytes that are already Windows-1252, markup for example.
    void put(QByteArrayView bytes);
    void put(char byte)
    {
        if (m_used == m_chunk.size())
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
    void putEncoded(QChar character);
    void flush();

    QIODevice& m_out;
    QByteArray m_chunk;
    qsizetype m_used = 0;
    QString m_missing;
    bool m_written = true;
};
