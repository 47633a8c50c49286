#pragma once

#include <QDate>

// Day distances and ages of recurring dates (birthdays, anniversaries, dates of death) seen from today.
// Only month and day recur; the year matters for the age alone. A 29 February counts forward to
// 1 March and backward from 28 February in years without it.
namespace DateArithmetic {

// Days until the date next recurs; 0 when it recurs today.
int daysUntilNext(QDate date, QDate today);

// Days since the date last recurred; 0 when it recurs today.
int daysSinceLast(QDate date, QDate today);

// Completed years; not clamped, so a date later this year gives -1.
int ageInYears(QDate date, QDate today);

// today minus date in days; negative for a date in the future.
int daysLived(QDate date, QDate today);

} // namespace DateArithmetic
