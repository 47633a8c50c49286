#include "WindowPlacement.h"

#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace WindowPlacement {

namespace {

QSettings placementStore()
{
    return QSettings(QStringLiteral("Kontura"), QStringLiteral("Kontura"));
}

} // namespace

void store(const QWidget& window)
{
    QSettings settings = placementStore();
    settings.beginGroup(window.objectName());
    settings.setValue(QStringLiteral("Placement"), window.normalGeometry());
    settings.setValue(QStringLiteral("PixelDensity"), window.screen() ? window.screen()->logicalDotsPerInch() : 0.0);
    settings.endGroup();
}

void restore(QWidget& window)
{
    QSettings settings = placementStore();
    settings.beginGroup(window.objectName());
    const QRect placement = settings.value(QStringLiteral("Placement")).toRect();
    const double density = settings.value(QStringLiteral("PixelDensity")).toDouble();
    settings.endGroup();
    if (placement.isValid() && window.screen() && qFuzzyCompare(density, window.screen()->logicalDotsPerInch()))
        window.setGeometry(placement);
}

} // namespace WindowPlacement
