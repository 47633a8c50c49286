#pragma once

class QRect;
class QSize;
class QWidget;

// Where a window stood when it was last closed, kept in the per-user settings store under the window's
// object name, with the shares of its splitters.
namespace WindowPlacement {

void store(const QWidget& window);
// Puts the window back, but only on a screen of the same density, and never larger than that screen.
void restore(QWidget& window);
// Gives a window its preferred first size, or as much of it as the screen it opens on offers.
void fitToScreen(QWidget& window, const QSize& preferred);

// placement moved and shrunk until it lies inside available; frame is what the window manager adds
// around it (title bar and borders), so the frame fits as well.
QRect fittedInto(const QRect& placement, const QRect& available, const QSize& frame);

} // namespace WindowPlacement
