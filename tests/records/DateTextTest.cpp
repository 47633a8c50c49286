/*
 * Checks DateText, which reads and writes dates as yyyy-mm-dd text, treats 1900-01-01 and empty
 * text as no date, and moves dates to and from the year 1604 for an unknown year.
 */
#include "records/DateText.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(DateText, ParsesByCharacterPosition)
{
    struct Case
    {
        QString text;
        QDate expected; // invalid: no date
    };
    // Calendar checks apply after the positions are read: 2023-02-29 and month 13 fail, year 0 is
    // refused, and a space in the day part is not a number.
    const Case cases[] = {
        {"1971-03-09", QDate(1971, 3, 9)},
        {"2004/07/09", QDate(2004, 7, 9)}, // characters 5 and 8 are not looked at
        {"2004-7-9", {}},                  // characters 6 and 7 are "7-"
        {"2004-07-9", QDate(2004, 7, 9)},  // a short day part is still a number
        {"2023-02-29", {}},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2024-13-01", {}},
        {"0000-01-01", {}},
        {"", {}},
        {"abcd-01-01", {}},
        {"1990-01- 1", {}},
        {"1900-01-01", QDate(1900, 1, 1)},
    };
    for (const Case& c : cases) {
        const auto parsed = DateText::parse(c.text);
        EXPECT_EQ(parsed.value_or(QDate()), c.expected) << c.text.toStdString();
    }
}

TEST(DateText, FormatsAndRecognisesTheEmptyDate)
{
    EXPECT_EQ(DateText::format(QDate(2004, 7, 9)), QStringLiteral("2004-07-09"));
    EXPECT_EQ(DateText::format(DateText::noDate()), QStringLiteral("1900-01-01"));
    EXPECT_TRUE(DateText::isEmpty(u""));
    EXPECT_TRUE(DateText::isEmpty(u"1900-01-01"));
    EXPECT_FALSE(DateText::isEmpty(u"1900-01-02"));
    // Text that does not parse gives the picker the no-date value 1900-01-01 rather than an
    // invalid date.
    EXPECT_EQ(DateText::pickerDate(u"2004-7-9"), QDate(1900, 1, 1));
    EXPECT_EQ(DateText::pickerDate(u"1985-03-07"), QDate(1985, 3, 7));
}

TEST(DateText, MovesADateToAnUnknownYearAndBack)
{
    const struct
    {
        QDate date;
        int year;
        QDate unknown; // withUnknownYear(date)
        QDate back;    // withYear(date, year)
    } cases[] = {
        {QDate(1971, 3, 9), 1971, QDate(1604, 3, 9), QDate(1971, 3, 9)},
        {QDate(1604, 2, 29), 2027, QDate(1604, 2, 29), QDate(2024, 2, 29)}, // the leap year before
        {QDate(1604, 2, 29), 1904, QDate(1604, 2, 29), QDate(1904, 2, 29)},
        {QDate(1604, 2, 29), 1903, QDate(1604, 2, 29), QDate(1896, 2, 29)}, // 1900 has no 29 February
        {QDate(2000, 12, 31), 2026, QDate(1604, 12, 31), QDate(2026, 12, 31)},
        {QDate(), 2026, QDate(), QDate()},
    };
    // 1604 is a leap year, so 29 February survives the move; withYear keeps 29 February by using
    // the given year if it is a leap year, else the nearest earlier one, so 2027 gives 2024 and
    // 1903 gives 1896 because 1900 is none.
    for (const auto& c : cases) {
        EXPECT_EQ(DateText::withUnknownYear(c.date), c.unknown) << c.date.toString().toStdString();
        EXPECT_EQ(DateText::withYear(c.date, c.year), c.back) << c.date.toString().toStdString() << " " << c.year;
    }
}
