#pragma once

class QCoreApplication;

namespace GermanTranslation {

// Loads Qt's own German texts, so standard dialogs, context menus and --help speak German whatever
// the locale, and makes German the default locale.
void install(QCoreApplication& app);

} // namespace GermanTranslation
