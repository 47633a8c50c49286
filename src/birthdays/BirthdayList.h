#pragma once

#include "records/AddressRecord.h"

#include <QList>
#include <QStringList>

#include <optional>

// The yearly birthday list: every birthday of the list under German month names, as text lines.
namespace BirthdayList {

struct Options
{
    bool withAge = false;   // "zusätzlich mit Angabe welcher Geburtstag dieses Jahr ansteht"
    bool withPhone = false; // "zusätzlich mit Telefonnummern (privat)"
    int year = 0;           // this year, for the age reached in it
};

// Columns of the list table.
enum Column
{
    LastName,
    FirstName,
    Year,
    Month,
    Day,
    Phone,
    Mobile,
    ColumnCount
};

// The header texts of the list table.
QStringList headers();

// One row per record with a birthday, cut from the date text as stored and not validated, so a
// malformed date still shows up; ordered by month, then day, then list order.
QList<QStringList> table(const QList<AddressRecord>& records);

// The file's lines. nullopt when an age is asked for and a birth year is not a number; error then
// names the row. A birthday of the year 1604 (year unknown) is listed without year and age.
std::optional<QStringList> lines(const QList<QStringList>& table, const Options& options, QString* error = nullptr);

} // namespace BirthdayList
