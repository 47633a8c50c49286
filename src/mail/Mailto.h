#pragma once

#include <QString>

// mailto: links for the desktop's mail program.
namespace Mailto {

// "mailto:" + to + "?cc=" + cc + "&bcc=" + bcc + "&subject=" + subject + "&body=" + body, "?cc=" and
// "&bcc=" present even when empty, blanks and umlauts as they are, "|" in the body as a line break
// ("%0A"). Inside the parts "%", "&", "#" and "?" are percent-encoded, so a name such as
// "Müller & Söhne" cannot cut the mail short or add recipients.
QString url(const QString& to, const QString& cc, const QString& bcc, const QString& subject, const QString& body);

} // namespace Mailto
