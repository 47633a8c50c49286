#pragma once

#include "BirthdayCheck.h"

// The birthday check's result as one desktop notification: a title with the count and a body with
// one sentence per line.
struct ReminderNotice
{
    QString summary;
    QString body;

    // A notification has little room: after maxLines sentences a last line says how many more there are.
    static ReminderNotice from(const QList<BirthdayCheck::Entry>& entries, int maxLines = 10);
};
