/*
 * Sets the application's name, version and icon, and routes every event delivery through notify,
 * which turns an escaped exception into a message for the error reporter unless ErrorFilter
 * silences it.
 */
#include "KonturaApplication.h"

#include "ErrorFilter.h"
#include "app/Version.h"
#include "platform/IconLookup.h"

#include <QMessageBox>

#include <system_error>

KonturaApplication::KonturaApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kontura"));
    setOrganizationName(QStringLiteral("Kontura"));
    // No display name: Qt would append it to every window title ("Kontura 2.1 — Kontura"). Message boxes
    // still get "Kontura" from the application name.
    setApplicationVersion(QLatin1StringView(Kontura::kVersion));
    setWindowIcon(IconLookup::programIcon());
    m_reportError = [this](const QString& message) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(), message);
    };
}

bool KonturaApplication::notify(QObject* receiver, QEvent* event)
{
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::system_error& error) {
        // A system error carries its code in the text: what() "X" with code 5 gives "X. Code: 5.",
        // which ErrorFilter drops.
        message = QStringLiteral("%1. Code: %2.").arg(QString::fromLocal8Bit(error.what())).arg(error.code().value());
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler.");
    }
    if (!ErrorFilter::isSilenced(message))
        m_reportError(message);
    // After an exception the event counts as not handled, and the program keeps running.
    return false;
}
