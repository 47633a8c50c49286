/*
 * Turns a mail template into lines at each "|" and fills its placeholders from a birthday entry.
 */
#include "BirthdayMail.h"

namespace BirthdayMail {

QStringList splitLines(const QString& text)
{
    QStringList lines = text.split(u'|');
    // Only one trailing empty part is dropped: "|" gives one empty line, and an empty text gives
    // no lines.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString fill(QString text, const BirthdayCheck::Entry& entry)
{
    text.replace(QStringLiteral("[Alter]"), entry.ageCell(), Qt::CaseInsensitive);
    text.replace(QStringLiteral("[Vorname]"), entry.firstName, Qt::CaseInsensitive);
    text.replace(QStringLiteral("[Nachname]"), entry.lastName, Qt::CaseInsensitive);
    return text;
}

} // namespace BirthdayMail
