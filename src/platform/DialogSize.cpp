#include "DialogSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace DialogSize {

namespace {

QSettings sizeStore()
{
    return QSettings(QStringLiteral("Kontura"), QStringLiteral("Kontura"));
}

QScreen* screenOf(const QWidget& dialog)
{
    return dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
}

double densityOf(const QWidget& dialog)
{
    const QScreen* screen = screenOf(dialog);
    return screen ? screen->logicalDotsPerInch() : 0.0;
}

} // namespace

void store(const QWidget& dialog)
{
    QSettings settings = sizeStore();
    settings.beginGroup(dialog.objectName());
    settings.setValue(QStringLiteral("Size"), dialog.size());
    settings.setValue(QStringLiteral("PixelDensity"), densityOf(dialog));
    settings.endGroup();
}

QSize stored(const QWidget& dialog)
{
    QSettings settings = sizeStore();
    settings.beginGroup(dialog.objectName());
    const QSize size = settings.value(QStringLiteral("Size")).toSize();
    const double density = settings.value(QStringLiteral("PixelDensity")).toDouble();
    settings.endGroup();
    return qFuzzyCompare(density, densityOf(dialog)) ? size : QSize();
}

QSize fitted(const QWidget& dialog, QSize size)
{
    const QScreen* screen = screenOf(dialog);
    if (!screen)
        return size;
    // The title bar and the frame come on top of the dialog's own size. Before the first showing they are
    // not known yet, so room is left for a usual pair.
    const QSize frame = (dialog.frameGeometry().size() - dialog.size()).expandedTo(QSize(16, 48));
    return size.boundedTo(screen->availableGeometry().size() - frame);
}

} // namespace DialogSize
