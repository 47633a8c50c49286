#include "DBusDesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QDBusMessage methodCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

} // namespace

bool DBusDesktopNotifier::notify(const QString& summary, const QString& body, QString* error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("Keine Verbindung zum Sitzungsbus: %1").arg(bus.lastError().message());
        return false;
    }

    // A service that reads markup would take "<" or "&" in a name for a tag, so the body is escaped
    // for exactly those services; the others show the text as it is.
    const QDBusReply<QStringList> capabilities =
        bus.call(methodCall(QStringLiteral("GetCapabilities")), QDBus::Block, m_timeoutMs);
    const bool markup = capabilities.isValid() && capabilities.value().contains(QStringLiteral("body-markup"));

    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("kontura")}};
    call << QStringLiteral("Kontura") << 0u << QStringLiteral("kontura") << summary
         << (markup ? body.toHtmlEscaped() : body) << QStringList() << hints << -1;
    const QDBusReply<uint> id = bus.call(call, QDBus::Block, m_timeoutMs);
    if (!id.isValid()) {
        if (error)
            *error = QStringLiteral("Der Benachrichtigungsdienst antwortet nicht: %1").arg(id.error().message());
        return false;
    }
    return true;
}
