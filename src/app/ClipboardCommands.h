#pragma once

#include "CommandContext.h"

#include <QObject>

// Copying the shown record to the clipboard: all of it, its address label, or one mail address. The
// editors are copied as they stand, a value typed but not yet left included.
class ClipboardCommands final : public QObject
{
    Q_OBJECT

public:
    explicit ClipboardCommands(CommandContext& context);

    void copyRecordToClipboard();
    void copyAddressToClipboard();
    void copyPrivateMailToClipboard();
    void copyBusinessMailToClipboard();

private:
    void copyMailAddress(int field);

    CommandContext& m_context;
    AppServices m_services;
};
