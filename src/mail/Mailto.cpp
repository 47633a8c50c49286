#include "Mailto.h"

namespace Mailto {

namespace {

QString part(QString text)
{
    // "%" first, so the escapes added after it stay as they are.
    text.replace(u'%', QStringLiteral("%25"));
    text.replace(u'&', QStringLiteral("%26"));
    text.replace(u'#', QStringLiteral("%23"));
    text.replace(u'?', QStringLiteral("%3F"));
    return text;
}

} // namespace

QString url(const QString& to, const QString& cc, const QString& bcc, const QString& subject, const QString& body)
{
    return QStringLiteral("mailto:") + part(to) + QStringLiteral("?cc=") + part(cc) + QStringLiteral("&bcc=") +
           part(bcc) + QStringLiteral("&subject=") + part(subject) + QStringLiteral("&body=") +
           part(body).replace(u'|', QStringLiteral("%0A"));
}

} // namespace Mailto
