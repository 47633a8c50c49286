/*
 * Builds a mailto: link from recipients, subject and body, escaping each part on its own before
 * joining the parts with the fixed query keys.
 */
#include "Mailto.h"

#include "platform/UrlPart.h"

namespace Mailto {

namespace {

QString part(const QString& text)
{
    return UrlPart::escaped(text, u"%&#?");
}

} // namespace

QString url(const QString& to, const QString& cc, const QString& bcc, const QString& subject, const QString& body)
{
    // The "|" is replaced only after part() has run, so the inserted "%0A" is not escaped a second
    // time.
    return QStringLiteral("mailto:") + part(to) + QStringLiteral("?cc=") + part(cc) + QStringLiteral("&bcc=") +
           part(bcc) + QStringLiteral("&subject=") + part(subject) + QStringLiteral("&body=") +
           part(body).replace(u'|', QStringLiteral("%0A"));
}

} // namespace Mailto
