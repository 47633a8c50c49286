#include "birthdays/DateArithmetic.h"
#include "birthdays/AgeDisplay.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace DateArithmetic;

TEST(DateArithmetic, DistancesAndAges)
{
    struct Case
    {
        QDate date;
        QDate today;
        int until, since, age, lived;
    };
    const Case cases[] = {
        // today and tomorrow
        {{1980, 12, 13}, {2026, 12, 13}, 0, 0, 46, 16801},
        {{1980, 12, 14}, {2026, 12, 13}, 1, 364, 45, 16800},
        {{1980, 12, 12}, {2026, 12, 13}, 364, 1, 46, 16802},
        // 29 February in a common year: forward to 1 March, backward from 28 February
        {{2000, 2, 29}, {2025, 2, 28}, 1, 365, 24, 9131},
        {{2000, 2, 29}, {2025, 3, 1}, 365, 1, 25, 9132},
        {{2000, 2, 29}, {2024, 2, 29}, 0, 0, 24, 8766},
        // year change
        {{1990, 1, 1}, {2026, 12, 31}, 1, 364, 36, 13513},
        {{1990, 12, 31}, {2027, 1, 1}, 364, 1, 36, 13150},
        // later this year and in the future: no clamping
        {{2026, 12, 20}, {2026, 12, 13}, 7, 358, -1, -7},
        {{2030, 5, 1}, {2026, 12, 13}, 139, 226, -4, -1235},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " on " + c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(daysUntilNext(c.date, c.today), c.until);
        EXPECT_EQ(daysSinceLast(c.date, c.today), c.since);
        EXPECT_EQ(ageInYears(c.date, c.today), c.age);
        EXPECT_EQ(daysLived(c.date, c.today), c.lived);
    }
}

TEST(AgeDisplay, EmptyWithoutBirthdayAndInParenthesesAfterDeath)
{
    const QDate today(2026, 12, 13);
    const QDate none(1900, 1, 1);
    EXPECT_EQ(AgeDisplay::compute(none, QDate(2001, 1, 1), today), AgeDisplay());
    EXPECT_EQ(AgeDisplay::compute(QDate(1980, 12, 14), none, today), (AgeDisplay{"45", "16800", "1", "364"}));
    // Still counted from the birthday to today, not to the date of death.
    EXPECT_EQ(AgeDisplay::compute(QDate(1920, 12, 13), QDate(2004, 5, 1), today),
              (AgeDisplay{"(106)", "(38716)", "(0)", "(0)"}));
    // Without a year (1604) only the day distances are shown.
    EXPECT_EQ(AgeDisplay::compute(QDate(1604, 12, 14), none, today), (AgeDisplay{"", "", "1", "364"}));
    EXPECT_EQ(AgeDisplay::compute(QDate(1604, 2, 29), QDate(2004, 5, 1), QDate(2025, 2, 28)),
              (AgeDisplay{"", "", "(1)", "(365)"}));
}
