#pragma once

#include <QApplication>

// Catches exceptions that escape an event handler, shows them in an error box and lets the program go on.
class KonturaApplication final : public QApplication
{
public:
    KonturaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Loads Qt's own German texts, so standard dialogs and context menus speak German whatever the locale.
    void installGermanTranslation();
};
