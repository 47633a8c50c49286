#pragma once

#include "TForm1.h"

#include <QObject>

class TForm4;

// The main window's mail: "E-Mail schreiben" for the selected record, and the mail window that the
// birthday mail fills as well.
class MailCommands final : public QObject
{
    Q_OBJECT

public:
    MailCommands(TForm1& window, TForm1::Services services);

    void JvImgBtnEMailVerfassenClick();

    // Opens the mail window for a new mail and returns when it is closed.
    void openMailWindow(const QString& caption, const QString& to, const QString& subject, const QStringList& body);
    // Hands a mailto: link to the desktop's mail program.
    void openMailto(const QString& url);

    TForm4& mailWindow() const { return *m_mailWindow; }

private:
    TForm1& m_window;
    TForm1::Services m_services;
    TForm4* m_mailWindow = nullptr;
};
