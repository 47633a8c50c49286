#pragma once

#include <QDate>
#include <QString>

// The read-only age fields of the record editor, from the two date pickers.
struct AgeDisplay
{
    QString age;           // "Alter:"
    QString daysLived;     // "Lebtage:"
    QString daysToNext;    // "Tage bis zum Geburtstag:"
    QString daysSinceLast; // computed, never shown

    // A birthday of 1 January 1900 means none: all four empty. With a date of death the numbers are still
    // counted from the birthday to today, shown in parentheses. A birthday without a year (1604) leaves
    // the age and the days lived empty.
    static AgeDisplay compute(QDate birthday, QDate dateOfDeath, QDate today);

    bool operator==(const AgeDisplay&) const = default;
};
