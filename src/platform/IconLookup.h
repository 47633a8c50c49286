#pragma once

#include <QIcon>
#include <QStringList>

// The pictures of the program's buttons and windows. A button shows the desktop icon theme's picture where
// the theme has one that means the same, so it matches the rest of the desktop, and otherwise the
// program's own drawing: never a letter.
namespace IconLookup {

// The picture called name (one of ownNames()); a null icon for a name the program has no drawing of.
QIcon icon(const QString& name);
// The icon theme's name for the same meaning, or empty where the theme has none that fits.
QString themeName(const QString& name);
// The program's own drawing of name, in the program's resources.
QString ownFile(const QString& name);
// The names icon() knows.
QStringList ownNames();
// The program's own icon, an address book with a birthday cake, for every window.
QIcon programIcon();

} // namespace IconLookup
