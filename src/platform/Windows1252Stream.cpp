/*
 * Bytes collect in m_chunk and reach the device only when a put would overflow it or at finish().
 * Text is encoded straight into the chunk, and characters without a byte are gathered in
 * m_missing. A failed device write is remembered, and finish() reports it.
 */
#include "Windows1252Stream.h"

#include "Windows1252.h"

#include <cstring>

namespace {

constexpr qsizetype kChunk = 1 << 20;

} // namespace

Windows1252Stream::Windows1252Stream(QIODevice& out) : m_out(out), m_chunk(std::size_t(kChunk)) {}

void Windows1252Stream::putAfterFlush(QByteArrayView bytes)
{
    flush();
    // After flush() m_used is 0, so a view longer than the chunk still fits whole once the chunk
    // grows.
    if (bytes.size() > qsizetype(m_chunk.size()))
        m_chunk.resize(std::size_t(bytes.size()));
    std::memcpy(m_chunk.data() + m_used, bytes.data(), std::size_t(bytes.size()));
    m_used += bytes.size();
}

void Windows1252Stream::put(QStringView text)
{
    if (m_used + text.size() > qsizetype(m_chunk.size())) {
        flush();
        if (text.size() > qsizetype(m_chunk.size()))
            m_chunk.resize(std::size_t(text.size()));
    }
    // Encoded in place; the rare text with a character that has no byte goes one character at a time.
    if (Windows1252::encodeInto(text, m_chunk.data() + m_used)) {
        m_used += text.size();
        return;
    }
    // A failed encodeInto leaves m_used unchanged, so the per-character puts overwrite its partial
    // bytes.
    for (const QChar c : text)
        put(c);
}

void Windows1252Stream::putEncoded(QChar character)
{
    if (const auto byte = Windows1252::byteOf(character))
        put(*byte);
    else if (!m_missing.contains(character))
        m_missing += character;
}

void Windows1252Stream::flush()
{
    // Short-circuit: once a write fails, later chunks are dropped unwritten.
    m_written = m_written && m_out.write(m_chunk.data(), m_used) == m_used;
    m_used = 0;
}

bool Windows1252Stream::finish(QString* error)
{
    flush();
    // Missing characters are reported ahead of any write error.
    if (!m_missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("Zeichen ohne Windows-1252-Entsprechung: ") + m_missing;
        return false;
    }
    if (!m_written && error)
        *error = m_out.errorString();
    return m_written;
}
