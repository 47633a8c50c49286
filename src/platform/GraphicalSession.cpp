/*
 * Decides whether a display is named and guards the construction of QApplication. StartGuard
 * installs a message handler that stores every Qt message in a heap list while the application
 * starts. A fatal message instead prints one line and exits with status 2. The destructor restores
 * the previous handler and replays the held messages in order. missingDisplayMessage is a separate
 * check that looks only at the environment and the arguments.
 */
#include "GraphicalSession.h"

#include <QList>

#include <cstdio>
#include <cstdlib>

namespace GraphicalSession {

namespace {

// Holds its own copies of the context strings, because the context passed to the handler only
// points at them.
struct HeldMessage
{
    QtMsgType type;
    QString file;
    int line;
    QString function;
    QString category;
    QString text;
};

QtMessageHandler g_previousHandler = nullptr;
QList<HeldMessage>* g_heldMessages = nullptr;

void holdOrRefuse(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // A fatal message during start is taken as the platform failing to start. _Exit ends at once
    // without running exit handlers or destructors, so the held messages are dropped.
    if (type == QtFatalMsg) {
        // Names the Wayland display when one is set, otherwise the X11 one.
        const QByteArray display =
            qgetenv("WAYLAND_DISPLAY").isEmpty() ? qgetenv("DISPLAY") : qgetenv("WAYLAND_DISPLAY");
        std::fprintf(stderr,
                     "Kontura braucht eine grafische Sitzung (X11 oder Wayland), die Anzeige \"%s\" ist nicht "
                     "erreichbar. Ohne Bildschirm: QT_QPA_PLATFORM=offscreen kontura\n",
                     display.constData());
        std::fflush(stderr);
        std::_Exit(2);
    }
    // g_heldMessages exists only between the guard's constructor and destructor, which is also the
    // only time this handler is installed.
    g_heldMessages->append({type, QString::fromUtf8(context.file), context.line, QString::fromUtf8(context.function),
                            QString::fromUtf8(context.category), text});
}

} // namespace

QString missingDisplayMessage(const QProcessEnvironment& environment, const QStringList& arguments)
{
    // A platform chosen by the user (offscreen, vnc, eglfs, ...) is the user's to judge.
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty() ||
        arguments.contains(QStringLiteral("-platform")) || arguments.contains(QStringLiteral("--platform")))
        return {};
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
        !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return {};
    return QStringLiteral("Kontura braucht eine grafische Sitzung (X11 oder Wayland), hier ist keine Anzeige gesetzt. "
                          "Ohne Bildschirm: QT_QPA_PLATFORM=offscreen kontura");
}

StartGuard::StartGuard()
{
    g_heldMessages = new QList<HeldMessage>;
    g_previousHandler = qInstallMessageHandler(&holdOrRefuse);
}

StartGuard::~StartGuard()
{
    qInstallMessageHandler(g_previousHandler);
    // The old handler is restored before the replay, so qt_message_output reaches it instead of
    // appending to this list again.
    const QList<HeldMessage> held = std::move(*g_heldMessages);
    delete g_heldMessages;
    g_heldMessages = nullptr;
    for (const HeldMessage& message : held) {
        const QByteArray file = message.file.toUtf8();
        const QByteArray function = message.function.toUtf8();
        const QByteArray category = message.category.toUtf8();
        // An empty string is passed back as a null pointer.
        const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), message.line,
                                         function.isEmpty() ? nullptr : function.constData(),
                                         category.isEmpty() ? nullptr : category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace GraphicalSession
