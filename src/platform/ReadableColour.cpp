#include "ReadableColour.h"

#include <QtMath>
#include <algorithm>

namespace ReadableColour {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
}

// What the screen will show: 8 bits a channel, so the ratio is judged on the colour that is drawn.
QColor drawn(float hue, float saturation, float lightness)
{
    return QColor(QColor::fromHslF(hue, saturation, lightness).rgb());
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& background, double minimumContrast)
{
    if (contrastRatio(colour, background) >= minimumContrast)
        return colour;

    // Go the way that has more room: towards black on a light background, towards white on a dark one.
    const bool darken = contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background);
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    colour.toHsl().getHslF(&hue, &saturation, &lightness);
    // Grey has no hue; fromHslF wants 0 there rather than -1.
    hue = qMax(hue, 0.0f);

    // Every channel grows with the lightness, so the luminance does too: halve the interval between the
    // colour and the end it moves to until the lightness that just reaches the ratio is found.
    float nearer = lightness;             // not enough contrast
    float farther = darken ? 0.0f : 1.0f; // as much as this hue can give
    if (contrastRatio(drawn(hue, saturation, farther), background) < minimumContrast)
        return drawn(hue, saturation, farther);
    for (int step = 0; step < 24; ++step) {
        const float middle = (nearer + farther) / 2;
        if (contrastRatio(drawn(hue, saturation, middle), background) >= minimumContrast)
            farther = middle;
        else
            nearer = middle;
    }
    return drawn(hue, saturation, farther);
}

QColor textOn(std::initializer_list<QColor> backgrounds)
{
    const QColor dark(0x1a, 0x1a, 0x1a);
    const QColor light(Qt::white);
    const auto weakest = [&backgrounds](const QColor& text) {
        double ratio = 21.0;
        for (const QColor& background : backgrounds)
            ratio = std::min(ratio, contrastRatio(text, background));
        return ratio;
    };
    return weakest(dark) >= weakest(light) ? dark : light;
}

} // namespace ReadableColour
