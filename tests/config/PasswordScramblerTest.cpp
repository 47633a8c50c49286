#include "config/PasswordScrambler.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using PasswordScrambler::scrambleText;
using PasswordScrambler::unscrambleText;

// Vectors worked out by hand from the key stream: K = 47219, C = P xor (K >> 8), K = ((K + C) * 494 + 227) mod 65536.
TEST(PasswordScrambler, MatchesHandComputedVectors)
{
    // 'a' ^ 0xB8 = 217, K = 37259; 'b' ^ 0x91 = 243, K = 45063; 'c' ^ 0xB0 = 211.
    EXPECT_EQ(scrambleText("abc"), QStringLiteral("217243211"));
    EXPECT_EQ(scrambleText(QStringLiteral("Grüße!")), QStringLiteral("255168099139217213"));
    EXPECT_EQ(scrambleText(""), QString());
    EXPECT_EQ(unscrambleText("217243211"), QStringLiteral("abc"));
    EXPECT_EQ(unscrambleText("255168099139217213"), QStringLiteral("Grüße!"));
}

TEST(PasswordScrambler, LongPasswordsKeepTheirFirst85Bytes)
{
    QString password;
    for (int i = 0; i < 90; ++i)
        password += QChar(u'A' + i % 26);
    const QString stored = scrambleText(password);
    EXPECT_EQ(stored.size(), 255);
    EXPECT_TRUE(stored.endsWith(QStringLiteral("063136146")));
    EXPECT_EQ(unscrambleText(stored), password.left(85));
}

TEST(PasswordScrambler, HandEditedValues)
{
    EXPECT_EQ(unscrambleText(""), QString());
    EXPECT_EQ(unscrambleText("2172a3211"), QString()); // a letter makes the whole value unreadable
    EXPECT_EQ(unscrambleText("217243211 "), QString());
    // A short last group is read on its own; only the low 8 bits of a group count.
    EXPECT_EQ(unscrambleText("21724321"), unscrambleText("217243021"));
    EXPECT_EQ(unscrambleText("473"), unscrambleText("217")); // 473 = 256 + 217
}
