#include "TextEncoding.h"

namespace TextEncoding {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Two-byte sequences are where Windows-1252 text is mistaken for UTF-8 (an accented capital followed by
// a punctuation byte), so only the scripts an address list holds count for them; longer sequences need
// three or four such bytes in a row and are taken as UTF-8 unless they lie in the private-use area or are
// noncharacters.
bool isPlausible(char32_t code)
{
    if (code < 0x800) {
        return (code >= 0xA0 && code <= 0x24F) || code == 0x2C6 || code == 0x2DC || (code >= 0x300 && code <= 0x4FF);
    }
    if (code >= 0xE000 && code <= 0xF8FF)
        return false;
    if (code >= 0xFDD0 && code <= 0xFDEF)
        return false;
    return (code & 0xFFFE) != 0xFFFE;
}

} // namespace

Guess guess(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {Encoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return {Encoding::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return {Encoding::Utf16BE, 2};

    qsizetype nulAtEven = 0;
    qsizetype nulAtOdd = 0;
    qsizetype plausible = 0;
    qsizetype against = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = data[i];
        if (lead == 0) {
            ++(i % 2 == 0 ? nulAtEven : nulAtOdd);
            ++i;
            continue;
        }
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // RFC 3629: no overlong forms, no surrogates, nothing beyond U+10FFFF.
        int length = 0;
        char32_t code = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        bool valid = length > 0 && i + length <= size && data[i + 1] >= low && data[i + 1] <= high;
        for (int k = 1; valid && k < length; ++k) {
            valid = isContinuation(data[i + k]);
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        if (!valid) {
            ++against;
            ++i;
            continue;
        }
        ++(isPlausible(code) ? plausible : against);
        i += length;
    }

    // ASCII text as UTF-16 has a NUL in every other byte, all on one side.
    const qsizetype nul = nulAtEven + nulAtOdd;
    if (size >= 2 && nul * 4 >= size) {
        if (nulAtOdd >= 9 * nulAtEven)
            return {Encoding::Utf16LE, 0};
        if (nulAtEven >= 9 * nulAtOdd)
            return {Encoding::Utf16BE, 0};
    }
    if (plausible > 0 && plausible >= against)
        return {Encoding::Utf8, 0};
    return {Encoding::Windows1252, 0};
}

} // namespace TextEncoding
