#pragma once

#include <QSize>

class QWidget;

// The size the user gave a resizable dialog, kept in the per-user settings store (the one the main
// window's placement uses) under the dialog's object name.
namespace DialogSize {

void store(const QWidget& dialog);
// The stored size, or an invalid one when there is none or it was made on a screen of another density,
// where the dialog's texts would no longer fit it.
QSize stored(const QWidget& dialog);
// size, made small enough for the free area of the screen the dialog is on.
QSize fitted(const QWidget& dialog, QSize size);

} // namespace DialogSize
