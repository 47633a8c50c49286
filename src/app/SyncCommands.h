#pragma once

#include "CommandContext.h"
#include "carddav/CardDavSync.h"

#include <QObject>

#include <functional>

struct CardDavSettings;

// "Mit CardDAV-Server abgleichen", by hand or at start and before closing: the sync runs in a thread of
// its own behind a progress box with a cancel button, so the window never freezes; its result goes into
// the list and onto disk here. Also the configuration dialog's "Verbindung testen".
class SyncCommands final : public QObject
{
    Q_OBJECT

public:
    explicit SyncCommands(CommandContext& context);

    void syncWithServer();
    // The automatic sync, when the settings ask for it: quiet when all goes well.
    void syncAutomatically();

    // Looks for the address books behind settings without blocking; done gets a sentence that names them.
    static void testConnection(const CardDavSettings& settings, std::function<void(const QString&)> done,
                               QObject* guard);

private:
    enum class Mode
    {
        ByHand,
        Automatic
    };
    void sync(Mode mode);

    CommandContext& m_context;
    AppServices m_services;
    bool m_running = false;
};
