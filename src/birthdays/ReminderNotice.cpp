/*
 * Builds the notification from the check's entries: a singular or plural count as title, then at
 * most maxLines sentences, with a last line counting the rest.
 */
#include "ReminderNotice.h"

ReminderNotice ReminderNotice::from(const QList<BirthdayCheck::Entry>& entries, int maxLines)
{
    ReminderNotice notice;
    notice.summary = entries.size() == 1 ? QStringLiteral("Geburtstags-Check: 1 Eintrag")
                                         : QStringLiteral("Geburtstags-Check: %1 Einträge").arg(entries.size());
    QStringList lines;
    for (const auto& entry : entries) {
        // With 12 entries and maxLines 10, the eleventh adds "… und 2 weitere" and stops; exactly
        // 10 entries add no such line.
        if (lines.size() == maxLines) {
            lines << QStringLiteral("… und %1 weitere").arg(entries.size() - maxLines);
            break;
        }
        lines << entry.display;
    }
    notice.body = lines.join(u'\n');
    return notice;
}
