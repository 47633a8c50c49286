#include "Windows1252.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include <array>
#include <vector>

namespace {

// Code points of the bytes 0x80..0x9F; the unassigned ones map to the C1 control of equal value.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] == c)
            return int(0x80 + i);
    }
    return -1;
}

} // namespace

namespace Windows1252 {

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    decodeInto(bytes, text.data());
    return text;
}

void decodeInto(QByteArrayView bytes, QChar* out)
{
    // Eight bytes at a time while they are ASCII, which maps one to one.
    while (bytes.size() >= 8) {
        std::uint64_t eight;
        std::memcpy(&eight, bytes.data(), 8);
        if (eight & 0x8080808080808080u)
            break;
        for (int k = 0; k < 8; ++k)
            out[k] = QChar(char16_t(static_cast<unsigned char>(bytes[k])));
        out += 8;
        bytes = bytes.sliced(8);
    }
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHighTable[b - 0x80] : char16_t(b));
    }
}

std::optional<char> byteOf(QChar c)
{
    const int b = byteFor(c.unicode());
    return b < 0 ? std::nullopt : std::optional<char>(char(b));
}

bool canEncode(QStringView text)
{
    for (const QChar c : text) {
        if (byteFor(c.unicode()) < 0)
            return false;
    }
    return true;
}

QString unencodableCharacters(QStringView text)
{
    QString result;
    // Marked in a table, so a long text of many different characters is not searched once per character.
    std::vector<bool> listed;
    for (const QChar c : text) {
        if (byteFor(c.unicode()) >= 0)
            continue;
        if (listed.empty())
            listed.resize(0x10000);
        if (!listed[c.unicode()]) {
            listed[c.unicode()] = true;
            result.append(c);
        }
    }
    return result;
}

bool encodeInto(QStringView text, char* out)
{
    const char16_t* in = text.utf16();
    qsizetype i = 0;
    // Four characters at a time while they are ASCII, as most of an address book is.
    for (; std::endian::native == std::endian::little && i + 4 <= text.size(); i += 4) {
        std::uint64_t four;
        std::memcpy(&four, in + i, 8);
        if (four & 0xFF80FF80FF80FF80u)
            break;
        out[i] = char(four);
        out[i + 1] = char(four >> 16);
        out[i + 2] = char(four >> 32);
        out[i + 3] = char(four >> 48);
    }
    for (; i < text.size(); ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = char(c);
            continue;
        }
        const int b = byteFor(c);
        if (b < 0)
            return false;
        out[i] = char(b);
    }
    return true;
}

bool encode(QStringView text, QByteArray& out)
{
    out.resize(text.size());
    char* dst = out.data();
    qsizetype written = 0;
    for (const QChar c : text) {
        const int b = byteFor(c.unicode());
        if (b < 0) {
            out.truncate(written);
            return false;
        }
        dst[written++] = char(b);
    }
    return true;
}

} // namespace Windows1252
