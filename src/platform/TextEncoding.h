#pragma once

#include <QByteArrayView>

// Which encoding a text file from another program is in, judged from its bytes as a person reading it
// would: a byte-order mark decides; else UTF-16 shows as a NUL beside nearly every ASCII letter, and UTF-8
// as multi-byte sequences that decode to plausible text (Latin, Greek and Cyrillic letters, combining
// accents, punctuation, currency signs such as €). Windows-1252 bytes rarely form such sequences: "ß–"
// (DF 96) is valid UTF-8 but decodes to an N'Ko letter, which no address list holds.
namespace TextEncoding {

enum class Encoding
{
    Windows1252,
    Utf8,
    Utf16LE,
    Utf16BE
};

struct Guess
{
    Encoding encoding = Encoding::Windows1252;
    qsizetype byteOrderMarkSize = 0; // bytes before the text
};

// UTF-8 wins when its plausible sequences are at least as many as its invalid bytes and implausible
// sequences together, so a UTF-8 file with one stray byte stays UTF-8 (the reader reports that line)
// while a Windows-1252 file, whose every umlaut is an invalid byte, stays Windows-1252.
Guess guess(QByteArrayView bytes);

} // namespace TextEncoding
