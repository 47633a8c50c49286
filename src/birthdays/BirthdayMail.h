#pragma once

#include "BirthdayCheck.h"

// Birthday mails from the five templates: "|" stands for a line break, "[Vorname]", "[Nachname]" and
// "[Alter]" for the person's values, in any letter case.
namespace BirthdayMail {

// "a||b|" gives a, an empty line and b: the part after the last "|" is a line only when not empty.
QStringList splitLines(const QString& text);

// The template with "[Alter]", then "[Vorname]", then "[Nachname]" replaced from the entry.
QString fill(QString text, const BirthdayCheck::Entry& entry);

} // namespace BirthdayMail
