#include "platform/ReadableColour.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);

std::string name(const QColor& colour)
{
    return colour.name().toStdString();
}

} // namespace

TEST(ReadableColour, LuminanceAndContrastFollowTheAccessibilityGuidelines)
{
    struct Case
    {
        QColor first;
        QColor second;
        double ratio;
    };
    // Reference ratios as the usual contrast checkers give them.
    const QList<Case> cases = {
        {Qt::black, Qt::white, 21.0},       {Qt::white, Qt::white, 1.0},
        {kRed, Qt::white, 3.998},           {kGreen, Qt::white, 5.139},
        {kBlue, Qt::white, 8.592},          {QColor(0x76, 0x76, 0x76), Qt::white, 4.542},
        {kBlue, QColor(30, 30, 30), 1.940}, {QColor(0x80, 0x80, 0x80), Qt::black, 5.317},
    };
    EXPECT_DOUBLE_EQ(ReadableColour::relativeLuminance(Qt::white), 1.0);
    EXPECT_DOUBLE_EQ(ReadableColour::relativeLuminance(Qt::black), 0.0);
    EXPECT_NEAR(ReadableColour::relativeLuminance(kRed), 0.2126, 1e-9);
    for (const Case& c : cases) {
        EXPECT_NEAR(ReadableColour::contrastRatio(c.first, c.second), c.ratio, 0.002) << name(c.first);
        EXPECT_DOUBLE_EQ(ReadableColour::contrastRatio(c.first, c.second),
                         ReadableColour::contrastRatio(c.second, c.first));
    }
}

// The backgrounds the check list draws its colours on: the list of a light theme, the list of a dark
// one, and a theme's selection colour, light and dark.
TEST(ReadableColour, AdjustedColoursReachTheRatioWithTheirHueAndAsLittleChangeAsPossible)
{
    struct Case
    {
        const char* background;
        QColor colour;
        QColor backgroundColour;
        bool changes;
        bool lighter; // when it changes
    };
    const QColor light = Qt::white;
    const QColor dark(30, 30, 30);
    const QColor highlight(0x30, 0x8C, 0xC6);
    const QColor darkHighlight(0x1D, 0x54, 0x5C);
    const QList<Case> cases = {
        {"light", kRed, light, true, false},
        {"light", kGreen, light, false, false},
        {"light", kBlue, light, false, false},
        {"dark", kRed, dark, true, true},
        {"dark", kGreen, dark, true, true},
        {"dark", kBlue, dark, true, true},
        {"highlight", kRed, highlight, true, false},
        {"highlight", kGreen, highlight, true, false},
        {"highlight", kBlue, highlight, true, false},
        {"dark highlight", kRed, darkHighlight, true, true},
        {"dark highlight", kGreen, darkHighlight, true, true},
        {"dark highlight", kBlue, darkHighlight, true, true},
    };
    for (const Case& c : cases) {
        const std::string what = name(c.colour) + " on " + c.background;
        const QColor result = ReadableColour::readableOn(c.colour, c.backgroundColour);
        EXPECT_GE(ReadableColour::contrastRatio(result, c.backgroundColour), ReadableColour::kMinimumContrast)
            << what << " gives " << name(result);
        if (!c.changes) {
            EXPECT_EQ(result, c.colour) << what;
            continue;
        }
        EXPECT_NE(result, c.colour) << what;
        EXPECT_EQ(ReadableColour::relativeLuminance(result) > ReadableColour::relativeLuminance(c.colour), c.lighter)
            << what;
        // Still red, green or blue: the same hue, within what 8 bits a channel can keep.
        EXPECT_NEAR(result.hslHueF(), c.colour.hslHueF(), 2.0 / 360) << what << " gives " << name(result);
        EXPECT_NEAR(result.hslSaturationF(), c.colour.hslSaturationF(), 0.02) << what << " gives " << name(result);
        // No further than needed: a shade a little nearer to the colour falls short of the ratio.
        const float step = c.lighter ? -0.02f : 0.02f;
        const QColor nearer = QColor::fromHslF(result.hslHueF(), result.hslSaturationF(), result.lightnessF() + step);
        EXPECT_LT(ReadableColour::contrastRatio(nearer, c.backgroundColour), ReadableColour::kMinimumContrast)
            << what << " gives " << name(result);
    }
}

TEST(ReadableColour, TextOnAGradientStandsOutFromBothEnds)
{
    const QColor dark(0x1a, 0x1a, 0x1a);
    const struct
    {
        QColor left, right, text;
    } cases[] = {
        {QColor(255, 255, 0), QColor(255, 128, 0), dark},     // the default yellow to orange
        {QColor(255, 255, 255), QColor(200, 200, 200), dark}, // light greys
        {QColor(0, 0, 128), QColor(0, 0, 0), Qt::white},      // navy to black
        {QColor(255, 255, 0), QColor(0, 0, 128), dark},       // yellow to navy: neither is good, dark a little less bad
    };
    for (const auto& c : cases) {
        const QColor text = ReadableColour::textOn({c.left, c.right});
        EXPECT_EQ(text, c.text) << name(c.left) << " to " << name(c.right);
        const QColor other = text == dark ? QColor(Qt::white) : dark;
        EXPECT_GE(
            std::min(ReadableColour::contrastRatio(text, c.left), ReadableColour::contrastRatio(text, c.right)),
            std::min(ReadableColour::contrastRatio(other, c.left), ReadableColour::contrastRatio(other, c.right)));
    }
}

TEST(ReadableColour, GreyAndHigherRatiosAreHandledToo)
{
    // Grey has no hue and stays grey.
    const QColor grey = ReadableColour::readableOn(QColor(0x99, 0x99, 0x99), Qt::white);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    EXPECT_GE(ReadableColour::contrastRatio(grey, Qt::white), 4.5);

    // A ratio that no shade reaches on mid-grey ends at black, the best there is.
    const QColor midGrey(0x77, 0x77, 0x77);
    EXPECT_EQ(ReadableColour::readableOn(kRed, midGrey, 7.0), QColor(Qt::black));
    // Seven to one on white, as the stricter level asks.
    EXPECT_GE(ReadableColour::contrastRatio(ReadableColour::readableOn(kGreen, Qt::white, 7.0), Qt::white), 7.0);
}
