#pragma once

#include "MainWindow.h"

#include <QObject>

class MailWindow;

// The main window's mail: "E-Mail schreiben" for the selected record, and the mail window that the
// birthday mail fills as well.
class MailCommands final : public QObject
{
    Q_OBJECT

public:
    MailCommands(MainWindow& window, MainWindow::Services services);

    void composeMail();

    // Opens the mail window for a new mail and returns when it is closed.
    void openMailWindow(const QString& caption, const QString& to, const QString& subject, const QStringList& body);
    // Hands a mailto: link to the desktop's mail program.
    void openMailto(const QString& url);

    MailWindow& mailWindow() const { return *m_mailWindow; }

private:
    MainWindow& m_window;
    MainWindow::Services m_services;
    MailWindow* m_mailWindow = nullptr;
};
