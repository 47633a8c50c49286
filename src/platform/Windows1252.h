#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The program's files are single-byte Windows-1252. Qt has no built-in codec for it without ICU, and
// ICU would replace the five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D); we map those to the C1
// control characters of the same value, as Windows does, so any byte sequence survives a read and a write.
namespace Windows1252 {

QString decode(QByteArrayView bytes);
// Writes bytes.size() characters to out.
void decodeInto(QByteArrayView bytes, QChar* out);

// The byte of one character; nullopt when it has none.
std::optional<char> byteOf(QChar c);

// True when every character of text has a Windows-1252 byte.
bool canEncode(QStringView text);

// The characters of text that have no Windows-1252 byte, each listed once, in order of appearance.
QString unencodableCharacters(QStringView text);

// Encodes text; returns false (and leaves out nothing silently) when a character has no byte.
// On failure out holds the bytes up to the first such character.
bool encode(QStringView text, QByteArray& out);
// Writes text.size() bytes to out; false (out partly written) when a character has no byte.
bool encodeInto(QStringView text, char* out);

} // namespace Windows1252
