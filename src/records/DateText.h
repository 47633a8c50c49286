#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Dates inside record fields: year, "-", two-digit month, "-", two-digit day ("1971-03-09").
namespace DateText {

// The date pickers' stand-in for "no date"; it counts as empty everywhere.
inline QDate noDate()
{
    return QDate(1900, 1, 1);
}

// The year that address books write for a date whose year nobody knows (a vCard "--MMDD" is kept
// so): 1604 is early enough never to be a real birth year of a contact and a leap year, so 29 February
// stays a valid date. No age or count of years is ever taken from such a date.
constexpr int kUnknownYear = 1604;

inline bool yearUnknown(QDate date)
{
    return date.year() == kUnknownYear;
}

// The same for the stored text, looking only at its year (characters 1-4).
inline bool yearUnknown(QStringView text)
{
    return text.size() >= 4 && text.first(4) == u"1604";
}

// The same day and month with the year marked unknown (1604, where every day and month exists).
QDate withUnknownYear(QDate date);
// The same day and month in year, or, for a 29 February, in the leap year before it. Invalid for an
// invalid date.
QDate withYear(QDate date, int year);

// Reads characters 1-4 as the year, 6-7 as the month and 9-10 as the day; characters 5 and 8 are not
// looked at. Fails for a part that is not a decimal number or for a day that does not exist.
std::optional<QDate> parse(QStringView text);

// The year without leading zeros, then month and day with two digits each.
QString format(QDate date);

// Empty text and "1900-01-01" both mean that the field holds no date.
bool isEmpty(QStringView text);

// What a date picker shows for the field: the parsed date, or 1 January 1900.
QDate pickerDate(QStringView text);

} // namespace DateText
