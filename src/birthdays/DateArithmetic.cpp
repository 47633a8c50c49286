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

// Each of year(), month() and day() converts the whole date again; the check asks for them a hundred
// thousand times.
struct Parts
{
    int y = 0;
    int m = 0;
    int d = 0;
    explicit Parts(QDate date) { date.getDate(&y, &m, &d); }
};

} // namespace

int daysUntilNext(QDate date, QDate today)
{
    const auto [dateYear, m, d] = Parts(date);
    const Parts now(today);
    const int y = now.y;
    if (m == now.m) {
        if (d == now.d)
            return 0;
        if (d > now.d)
            return d - now.d;
        return daysBetween(today, QDate(y + 1, m, d));
    }
    if (m < now.m)
        return daysBetween(today, dateOr(y + 1, m, d, 3, 1));
    return daysBetween(today, dateOr(y, m, d, 3, 1));
}

int daysSinceLast(QDate date, QDate today)
{
    const auto [dateYear, m, d] = Parts(date);
    const Parts now(today);
    const int y = now.y;
    if (m == now.m) {
        if (d == now.d)
            return 0;
        if (d < now.d)
            return now.d - d;
        return daysBetween(dateOr(y - 1, m, d, 2, 28), today);
    }
    if (m < now.m)
        return daysBetween(dateOr(y, m, d, 2, 28), today);
    return daysBetween(dateOr(y - 1, m, d, 2, 28), today);
}

int ageInYears(QDate date, QDate today)
{
    const Parts then(date);
    const Parts now(today);
    int age = now.y - then.y;
    if (then.m > now.m || (then.m == now.m && then.d > now.d))
        --age;
    return age;
}

int daysLived(QDate date, QDate today)
{
    return int(date.daysTo(today));
}

} // namespace DateArithmetic
