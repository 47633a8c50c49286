/*
 * Tests Windows1252 decoding and encoding: every byte value survives a round trip, and encode,
 * canEncode and unencodableCharacters report characters outside the code page instead of
 * substituting them.
 */
#include "platform/Windows1252.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(Windows1252, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QByteArray back;
    ASSERT_TRUE(Windows1252::encode(Windows1252::decode(all), back));
    EXPECT_EQ(back, all);
}

TEST(Windows1252, MapsTheHighRangeToItsUnicodeCharacters)
{
    const QString text = Windows1252::decode(QByteArray("\x80\x84\x93\x9f\xe4\xdf", 6));
    EXPECT_EQ(text, QStringLiteral("€„“Ÿäß"));
}

TEST(Windows1252, ReportsCharactersItCannotHoldInsteadOfReplacingThem)
{
    QByteArray out;
    EXPECT_FALSE(Windows1252::encode(QStringLiteral("Łódź"), out));
    // For "Łódź Łęg", Ł, ź and ę are listed once each in order of first appearance; the second Ł
    // adds nothing.
    EXPECT_EQ(Windows1252::unencodableCharacters(QStringLiteral("Łódź Łęg")), QStringLiteral("Łźę"));
    EXPECT_FALSE(Windows1252::canEncode(QStringLiteral("Smile 😀")));
    EXPECT_TRUE(Windows1252::canEncode(QStringLiteral("Grüße, €100 – „gut“")));
    EXPECT_FALSE(out.contains('?'));
}
