#pragma once

#include <QIcon>
#include <QImage>
#include <QStringList>

// Points the icon theme lookup at a folder of the test's own and puts the desktop's theme back afterwards.
class IconThemeGuard
{
public:
    IconThemeGuard()
        : m_name(QIcon::themeName()), m_fallback(QIcon::fallbackThemeName()), m_paths(QIcon::themeSearchPaths())
    {
    }
    ~IconThemeGuard()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setFallbackThemeName(m_fallback);
        QIcon::setThemeName(m_name);
    }
    IconThemeGuard(const IconThemeGuard&) = delete;
    IconThemeGuard& operator=(const IconThemeGuard&) = delete;

    // Themes are looked for in folder alone; theme need not exist there, which leaves no theme at all.
    void use(const QString& folder, const QString& theme)
    {
        QIcon::setThemeSearchPaths({folder});
        QIcon::setFallbackThemeName(theme);
        QIcon::setThemeName(theme);
    }

private:
    QString m_name;
    QString m_fallback;
    QStringList m_paths;
};

// The share of the pixels of icon drawn at size x size that are not transparent: 0 when nothing is drawn.
inline double drawnShare(const QIcon& icon, int size)
{
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return 0;
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return double(drawn) / (image.width() * image.height());
}
