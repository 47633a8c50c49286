#pragma once

#include "DesktopNotifier.h"

// Notifications through the freedesktop.org service on the session bus (org.freedesktop.Notifications),
// which GNOME, KDE, Xfce and the small notification daemons all offer.
class DBusDesktopNotifier final : public DesktopNotifier
{
public:
    // timeoutMs bounds every call, so a hanging service cannot hold a login script.
    explicit DBusDesktopNotifier(int timeoutMs = 5000) : m_timeoutMs(timeoutMs) {}

    bool notify(const QString& summary, const QString& body, QString* error) override;

private:
    int m_timeoutMs;
};
