#pragma once

#include "MainWindow.h"

#include <QObject>

// Copying the shown record to the clipboard: all of it, its address label, or one mail address. The
// editors are copied as they stand, a value typed but not yet left included.
class ClipboardCommands final : public QObject
{
    Q_OBJECT

public:
    ClipboardCommands(MainWindow& window, MainWindow::Services services);

    void copyRecordToClipboard();
    void copyAddressToClipboard();
    void copyPrivateMailToClipboard();
    void copyBusinessMailToClipboard();

private:
    void copyMailAddress(int field);

    MainWindow& m_window;
    MainWindow::Services m_services;
};
