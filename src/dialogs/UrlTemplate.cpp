/*
 * Fills a look-up template by plain text replacement, one placeholder after another, escaping each
 * value before it goes in.
 */
#include "UrlTemplate.h"

#include "platform/UrlPart.h"

namespace UrlTemplate {

QString fill(const QString& text, const QList<std::pair<QString, QString>>& values)
{
    QString url = text;
    for (const auto& [placeholder, value] : values)
        url.replace(placeholder, UrlPart::escaped(value, u"%&#?+"), Qt::CaseInsensitive);
    return url;
}

} // namespace UrlTemplate
