/*
 * Tests BirthdayMail's two helpers. splitLines breaks a template into lines at "|" characters, and
 * fill replaces bracketed placeholders for first name, last name and age, matched in any letter
 * case. The second test gives fill an entry made by BirthdayCheck::run to show how a birthday
 * without a year fills the age.
 */
#include "birthdays/BirthdayMail.h"
#include "support/QtPrinters.h"
#include "support/RecordBuilder.h"

#include <gtest/gtest.h>

TEST(BirthdayMail, TemplatesSplitAtBarsAndFillPlaceholdersInAnyCase)
{
    // Each bar ends a line, so "||" leaves an empty line in between. A trailing empty piece is
    // dropped, which is also why an empty template gives no lines.
    const QList<std::pair<QString, QStringList>> splits = {
        {"a||b", {"a", "", "b"}},
        {"a||b|", {"a", "", "b"}}, // no empty last line
        {"||", {"", ""}},
        {"", {}},
        {"ohne Umbruch", {"ohne Umbruch"}},
    };
    for (const auto& [text, lines] : splits)
        EXPECT_EQ(BirthdayMail::splitLines(text), lines) << text.toStdString();

    BirthdayCheck::Entry anna;
    anna.firstName = QStringLiteral("Anna");
    anna.lastName = QStringLiteral("Berg");
    anna.age = 30;
    EXPECT_EQ(BirthdayMail::fill("Hallo [vorname],||Alles Gute zum [ALTER]. Geburtstag! [NachName] [Vorname]", anna),
              QStringLiteral("Hallo Anna,||Alles Gute zum 30. Geburtstag! Berg Anna"));
    // "[Alter]" goes first, so a first name that reads "[Alter]" is not replaced again.
    BirthdayCheck::Entry odd = anna;
    odd.firstName = QStringLiteral("[Alter]");
    EXPECT_EQ(BirthdayMail::fill("[Vorname] [Alter]", odd), QStringLiteral("[Alter] 30"));
}

TEST(BirthdayMail, ABirthdayWithoutAYearFillsTheAgeWithNothing)
{
    BirthdayCheck::Options options;
    // A fixed day keeps the run independent of the real clock.
    options.today = QDate(2026, 3, 10);
    // A year of 1604 marks a date without a year, so the entry carries no age and "[Alter]" is
    // replaced by an empty string.
    const auto entries = BirthdayCheck::run({person("Berg", "Anna", {{14, "1604-03-12"}})}, options);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(BirthdayMail::fill("Hallo [Vorname], alles Gute[Alter]!", entries[0]),
              QStringLiteral("Hallo Anna, alles Gute!"));
}
