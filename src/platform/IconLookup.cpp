#include "IconLookup.h"

#include <algorithm>
#include <iterator>

namespace IconLookup {

namespace {

struct Picture
{
    QStringView name;
    QStringView themeName; // empty: no theme picture says the same
};

// Theme names from the freedesktop icon naming list where one fits. Copying the address has none of its own,
// and a bare magnifier would not tell that the phone book is searched, so those two keep ours even in a theme.
constexpr Picture kPictures[] = {
    {u"copy-record", u"edit-copy"},       {u"copy-address", u""},
    {u"copy-mail-address", u"edit-copy"}, {u"compose-mail", u"mail-message-new"},
    {u"phone-book-search", u""},          {u"map", u"mark-location"},
    {u"weather", u"weather-few-clouds"},  {u"choose-link", u"document-open"},
    {u"open-link", u"go-jump"},           {u"clear-date", u"edit-clear"},
};

const Picture* find(const QString& name)
{
    const auto found = std::find_if(std::begin(kPictures), std::end(kPictures),
                                    [&name](const Picture& picture) { return picture.name == name; });
    return found == std::end(kPictures) ? nullptr : found;
}

} // namespace

QIcon icon(const QString& name)
{
    const Picture* picture = find(name);
    if (!picture)
        return {};
    const QString theme = picture->themeName.toString();
    if (!theme.isEmpty() && QIcon::hasThemeIcon(theme))
        return QIcon::fromTheme(theme);
    return QIcon(ownFile(name));
}

QString themeName(const QString& name)
{
    const Picture* picture = find(name);
    return picture ? picture->themeName.toString() : QString();
}

QString ownFile(const QString& name)
{
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

QStringList ownNames()
{
    QStringList names;
    for (const Picture& picture : kPictures)
        names.append(picture.name.toString());
    return names;
}

QIcon programIcon()
{
    return QIcon(ownFile(QStringLiteral("kontura")));
}

} // namespace IconLookup
