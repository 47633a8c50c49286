#include "UrlTemplate.h"

namespace UrlTemplate {

namespace {

QString encoded(QString value)
{
    // "%" first, so the escapes added after it stay as they are.
    value.replace(u'%', QStringLiteral("%25"));
    value.replace(u'&', QStringLiteral("%26"));
    value.replace(u'#', QStringLiteral("%23"));
    value.replace(u'?', QStringLiteral("%3F"));
    value.replace(u'+', QStringLiteral("%2B"));
    return value;
}

} // namespace

QString fill(const QString& text, const QList<std::pair<QString, QString>>& values)
{
    QString url = text;
    for (const auto& [placeholder, value] : values)
        url.replace(placeholder, encoded(value), Qt::CaseInsensitive);
    return url;
}

} // namespace UrlTemplate
