/*
 * Turns a password into three-digit groups and back with one byte-feedback key stream, so
 * unscrambleText rebuilds every key that scrambleText used.
 */
#include "PasswordScrambler.h"

#include "platform/Windows1252.h"

#include <cstdint>

namespace {

// The key every stored password was scrambled with; changing it would make all stored passwords unreadable.
constexpr std::uint16_t kStartKey = 47219;
constexpr qsizetype kMaxDigits = 255;

// The key advances on the scrambled byte, not the plain one, so both directions can derive it from
// the stored digits alone.
std::uint16_t nextKey(std::uint16_t key, std::uint8_t c)
{
    return std::uint16_t((std::uint32_t(key) + c) * 494u + 227u);
}

} // namespace

namespace PasswordScrambler {

QString scrambleText(const QString& password)
{
    QByteArray bytes;
    if (!Windows1252::encode(password, bytes))
        return {};
    QString digits;
    std::uint16_t key = kStartKey;
    for (const char ch : bytes) {
        // Each byte is XORed with the key's high byte; for the first byte that is 47219 >> 8 =
        // 184.
        const auto c = std::uint8_t(std::uint8_t(ch) ^ (key >> 8));
        key = nextKey(key, c);
        digits += QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
        if (digits.size() >= kMaxDigits)
            break;
    }
    digits.truncate(kMaxDigits);
    return digits;
}

QString unscrambleText(const QString& stored)
{
    const QStringView text = QStringView(stored).first(std::min(stored.size(), kMaxDigits));
    QByteArray bytes;
    std::uint16_t key = kStartKey;
    for (qsizetype pos = 0; pos < text.size(); pos += 3) {
        const QStringView group = text.mid(pos, 3);
        for (const QChar c : group) {
            if (!(c.unicode() >= '0' && c.unicode() <= '9'))
                return {};
        }
        // A short last group such as "7" still parses, and a group above 255 keeps only its low
        // byte.
        const auto c = std::uint8_t(group.toInt() & 0xFF);
        bytes.append(char(c ^ (key >> 8)));
        key = nextKey(key, c);
    }
    return Windows1252::decode(bytes);
}

} // namespace PasswordScrambler
