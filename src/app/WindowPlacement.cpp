/*
 * Saves a window's normal geometry, its screen's logical DPI and its named splitters' states in
 * QSettings, grouped under the window's object name. restore always brings the splitters back, but
 * the geometry only when a screen is found whose DPI equals the stored one. fittedInto does the
 * shrinking and moving for both restore and fitToScreen, so neither leaves the window larger than,
 * or outside, the screen's available area.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

namespace WindowPlacement {

namespace {

QSettings placementStore()
{
    // Organisation and application name fix where the per-user settings live.
    return QSettings(QStringLiteral("Kontura"), QStringLiteral("Kontura"));
}

QString splitterKey(const QSplitter& splitter)
{
    // Splitters without an object name get no key, so their state is neither stored nor restored.
    return QStringLiteral("Splitter/") + splitter.objectName();
}

// A window not shown yet has no frame to measure; a title bar and thin borders are what desktops add.
QSize frameOf(const QWidget& window)
{
    // isEmpty is true when either dimension is zero or less, so a frame with a title bar but no
    // side borders also takes the fallback.
    const QSize measured = window.frameGeometry().size() - window.geometry().size();
    return measured.isEmpty() ? QSize(8, 40) : measured;
}

QScreen* screenFor(const QWidget& window, const QRect& placement)
{
    // The screen under the saved rectangle's centre; if no screen lies there, the window's current
    // one.
    if (QScreen* screen = QGuiApplication::screenAt(placement.center()))
        return screen;
    return window.screen();
}

} // namespace

QRect fittedInto(const QRect& placement, const QRect& available, const QSize& frame)
{
    // Room is the available area minus the frame, at least 1x1, and the size is cut to it:
    // available 1920x1040, frame 8x40 gives room 1912x1000, so a 2000x1200 placement becomes
    // 1912x1000.
    const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
    QRect fitted(placement.topLeft(), placement.size().boundedTo(room));
    // Half the border width is kept on the left, right and bottom, and the top keeps the title-bar
    // height less that half: frame 8x40 on (0,0)-(1919,1039) gives left 4, top 36, right 1915,
    // bottom 1035.
    const int left = available.left() + frame.width() / 2;
    const int top = available.top() + frame.height() - frame.width() / 2;
    const int right = available.right() - frame.width() / 2;
    const int bottom = available.bottom() - frame.width() / 2;
    // Right and bottom are pulled in first and left and top last, so if anything still overlaps,
    // the top-left edge wins and the title bar stays on screen.
    if (fitted.right() > right)
        fitted.moveRight(right);
    if (fitted.bottom() > bottom)
        fitted.moveBottom(bottom);
    if (fitted.left() < left)
        fitted.moveLeft(left);
    if (fitted.top() < top)
        fitted.moveTop(top);
    return fitted;
}

void store(const QWidget& window)
{
    QSettings settings = placementStore();
    settings.beginGroup(window.objectName());
    // normalGeometry is the unmaximised rectangle, so a maximised window is remembered at its
    // normal size.
    settings.setValue(QStringLiteral("Placement"), window.normalGeometry());
    // 0.0 when the window has no screen; qFuzzyCompare with any real DPI then fails, and restore
    // skips the geometry.
    settings.setValue(QStringLiteral("PixelDensity"), window.screen() ? window.screen()->logicalDotsPerInch() : 0.0);
    for (const QSplitter* splitter : window.findChildren<QSplitter*>()) {
        if (!splitter->objectName().isEmpty())
            settings.setValue(splitterKey(*splitter), splitter->saveState());
    }
    settings.endGroup();
}

void restore(QWidget& window)
{
    QSettings settings = placementStore();
    settings.beginGroup(window.objectName());
    // A missing key gives an invalid rectangle, and the geometry is left untouched below.
    const QRect placement = settings.value(QStringLiteral("Placement")).toRect();
    const double density = settings.value(QStringLiteral("PixelDensity")).toDouble();
    // Splitters are restored before the checks below, so they come back even when the geometry
    // does not.
    for (QSplitter* splitter : window.findChildren<QSplitter*>()) {
        if (!splitter->objectName().isEmpty())
            splitter->restoreState(settings.value(splitterKey(*splitter)).toByteArray());
    }
    settings.endGroup();
    if (!placement.isValid())
        return;
    QScreen* screen = screenFor(window, placement);
    // With a different DPI the saved pixel sizes would not match; the window keeps its current
    // geometry.
    if (!screen || !qFuzzyCompare(density, screen->logicalDotsPerInch()))
        return;
    // The screen may have become smaller since (a laptop without its monitor): never leave the bottom
    // of the window, with the status line and the buttons, off screen.
    window.setGeometry(fittedInto(placement, screen->availableGeometry(), frameOf(window)));
}

void fitToScreen(QWidget& window, const QSize& preferred)
{
    const QScreen* screen = window.screen();
    // Without a screen the preferred size is used unchanged.
    if (!screen) {
        window.resize(preferred);
        return;
    }
    const QRect available = screen->availableGeometry();
    // The preferred size is placed at the area's top-left only to fit it; only the fitted size is
    // applied, the position stays with the window manager.
    const QRect fitted = fittedInto(QRect(available.topLeft(), preferred), available, frameOf(window));
    window.resize(fitted.size());
}

} // namespace WindowPlacement
