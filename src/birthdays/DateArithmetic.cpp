#include "DateArithmetic.h"

#include <cstdlib>

namespace DateArithmetic {

namespace {

// The date (year, month, day), or the fallback day of that year when it does not exist (29 February).
QDate dateOr(int year, int month, int day, int fallbackMonth, int fallbackDay)
{
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate(year, fallbackMonth, fallbackDay);
}

int daysBetween(QDate a, QDate b)
{
    return int(std::llabs(a.daysTo(b)));
}

} // namespace

int daysUntilNext(QDate date, QDate today)
{
    const int m = date.month();
    const int d = date.day();
    const int y = today.year();
    if (m == today.month()) {
        if (d == today.day())
            return 0;
        if (d > today.day())
            return d - today.day();
        return daysBetween(today, QDate(y + 1, m, d));
    }
    if (m < today.month())
        return daysBetween(today, dateOr(y + 1, m, d, 3, 1));
    return daysBetween(today, dateOr(y, m, d, 3, 1));
}

int daysSinceLast(QDate date, QDate today)
{
    const int m = date.month();
    const int d = date.day();
    const int y = today.year();
    if (m == today.month()) {
        if (d == today.day())
            return 0;
        if (d < today.day())
            return today.day() - d;
        return daysBetween(dateOr(y - 1, m, d, 2, 28), today);
    }
    if (m < today.month())
        return daysBetween(dateOr(y, m, d, 2, 28), today);
    return daysBetween(dateOr(y - 1, m, d, 2, 28), today);
}

int ageInYears(QDate date, QDate today)
{
    int age = today.year() - date.year();
    if (date.month() > today.month() || (date.month() == today.month() && date.day() > today.day()))
        --age;
    return age;
}

int daysLived(QDate date, QDate today)
{
    return int(date.daysTo(today));
}

} // namespace DateArithmetic
