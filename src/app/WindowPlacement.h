#pragma once

class QWidget;

// Where a window stood when it was last closed, kept in the per-user settings store under the window's
// object name.
namespace WindowPlacement {

void store(const QWidget& window);
// Puts the window back, but only on a screen of the same density, where the old place still fits.
void restore(QWidget& window);

} // namespace WindowPlacement
