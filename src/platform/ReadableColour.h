#pragma once

#include <QColor>

#include <initializer_list>

// Text colours that stay readable on whatever background the theme gives them: the contrast rule of
// the Web Content Accessibility Guidelines (level AA asks for 4.5:1 for normal text).
namespace ReadableColour {

inline constexpr double kMinimumContrast = 4.5;

// 0 for black to 1 for white, from the sRGB channels as the eye weighs them.
double relativeLuminance(const QColor& colour);
// 1:1 for equal colours up to 21:1 for black on white; the order of the two does not matter.
double contrastRatio(const QColor& first, const QColor& second);
// colour itself when it already stands out enough from background; otherwise the colour of the same hue
// and saturation, darker or lighter, that is nearest to it and reaches the ratio (or comes as close as
// black or white would, where no shade of the hue gets there).
QColor readableOn(const QColor& colour, const QColor& background, double minimumContrast = kMinimumContrast);
// Near-black or white, whichever stands out more from the least contrasting of backgrounds (the stops of
// a gradient the text is drawn on).
QColor textOn(std::initializer_list<QColor> backgrounds);

} // namespace ReadableColour
