#pragma once

#include "CommandContext.h"

#include <QObject>

class ConfigDialog;
class MailWindow;

// The main window's mail: "E-Mail schreiben" for the selected record, and the mail window that the
// birthday mail fills as well.
class MailCommands final : public QObject
{
    Q_OBJECT

public:
    // The mail window reads the sender and the server from config, as the configuration dialog holds them.
    MailCommands(CommandContext& context, ConfigDialog& config);

    void composeMail();

    // Opens the mail window for a new mail and returns when it is closed.
    void openMailWindow(const QString& caption, const QString& to, const QString& subject, const QStringList& body);
    // Hands a mailto: link to the desktop's mail program.
    void openMailto(const QString& url);

    MailWindow& mailWindow() const { return *m_mailWindow; }

private:
    CommandContext& m_context;
    AppServices m_services;
    MailWindow* m_mailWindow = nullptr;
};
