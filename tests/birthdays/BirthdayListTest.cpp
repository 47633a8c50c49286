/*
 * Checks that BirthdayList turns address records into a birthday table and then into text lines.
 * records() builds one AddressRecord per Person through person(), BirthdayList::table flattens
 * them into rows of strings, and BirthdayList::lines renders those rows with the chosen options.
 * The first test compares whole line lists for a table of cases. The second looks at one table row
 * directly and shows that lines() can fail and report a message through its error out-parameter.
 */
#include "birthdays/BirthdayList.h"
#include "records/FieldCatalog.h"
#include "support/QtPrinters.h"
#include "support/RecordBuilder.h"

#include <gtest/gtest.h>

namespace {

// One test person as plain strings; members left out of a brace initializer stay empty, which the
// cases use for a missing phone, mobile or flag.
struct Person
{
    QString last;
    QString first;
    QString birthday;
    QString phone;
    QString mobile;
    QString flag; // field 16
};

// Keeps the order of the input list, which the expected output relies on when two people share a
// day, and hands every value on even when it is empty.
QList<AddressRecord> records(const QList<Person>& people)
{
    QList<AddressRecord> result;
    for (const Person& p : people)
        result.append(person(p.last, p.first,
                             {{Field::Geburtstag, p.birthday},
                              {Field::PTelefon, p.phone},
                              {Field::PMobil, p.mobile},
                              {Field::GeburtstagDeaktiviert, p.flag}}));
    return result;
}

// The three option values go in brace order: the first adds the age, the second adds phone numbers
// and the third is the year the age is counted for, so 1971 with 2024 gives "53.". An empty {}
// writes neither age nor phone in these cases.
struct ListCase
{
    const char* name;
    QList<Person> people;
    BirthdayList::Options options;
    QStringList expected;
};

} // namespace

TEST(BirthdayList, WritesMonthsInCalendarOrderWithTheChosenAdditions)
{
    // Every list opens with the title line, even when no one has a usable date, as the second case
    // shows. Each month that has entries adds a blank line, its name and another blank line. A
    // malformed date sorts after all months under an empty heading.
    const QList<ListCase> cases = {
        {"both options, as in the manual's example",
         {{"Berg", "Anna", "1971-03-09", "0711 123456", "0170 1234567"}, {"Bauer", "", "1980-03-09"}},
         {true, true, 2024},
         {"Geburtstagsliste", "", "März", "", "09.03. Anna Berg (1971) (53. in 2024) (Tel. 0711 123456, 0170 1234567)",
          "09.03. Bauer (1980) (44. in 2024)"}},
        {"no birthday at all", {{"Leer", "Lars", ""}, {"Alt", "Anton", "1900-01-01"}}, {}, {"Geburtstagsliste"}},
        {"month, then day, then list order; the check's exclusion does not count",
         {{"Zander", "Zoe", "1990-12-01"},
          {"Meier", "Max", "1985-01-15", "", "", "x"},
          {"Adler", "Ada", "1970-01-15"},
          {"", "Carla", "1990-05-01"},
          {"Berg", "Bea", "1960-01-02"}},
         {},
         {"Geburtstagsliste", "", "Januar", "", "02.01. Bea Berg (1960)", "15.01. Max Meier (1985)",
          "15.01. Ada Adler (1970)", "", "Mai", "", "01.05. Carla (1990)", "", "Dezember", "",
          "01.12. Zoe Zander (1990)"}},
        {"a malformed date comes last under a heading without a name",
         {{"Kurz", "Kai", "1.5.1990"}, {"Lang", "Lea", "1991-11-30"}},
         {},
         {"Geburtstagsliste", "", "November", "", "30.11. Lea Lang (1991)", "", "", ".99. Kai Kurz (1.5.)"}},
        {"phone numbers: only the ones that exist",
         {{"Mobil", "Mia", "2000-02-02", "", "0171 7"},
          {"Fest", "Fritz", "2000-02-03", "089 1", ""},
          {"Ohne", "Olga", "2000-02-04"}},
         {false, true, 2026},
         {"Geburtstagsliste", "", "Februar", "", "02.02. Mia Mobil (2000) (Tel. 0171 7)",
          "03.02. Fritz Fest (2000) (Tel. 089 1)", "04.02. Olga Ohne (2000)"}},
        {"a birthday without a year (1604): no year, no age, the phone still shown",
         {{"Ohnejahr", "Olaf", "1604-02-29", "030 9"}, {"Mitjahr", "Mara", "1996-02-29"}},
         {true, true, 2026},
         {"Geburtstagsliste", "", "Februar", "", "29.02. Olaf Ohnejahr (Tel. 030 9)",
          "29.02. Mara Mitjahr (1996) (30. in 2026)"}},
        {"a nameless entry still opens its month but writes no line",
         {{"", "", "1999-07-07"}},
         {true, false, 2026},
         {"Geburtstagsliste", "", "Juli", ""}},
    };
    // ASSERT ends the whole test at the first case that fails to render, so later cases are not
    // reported until that one passes.
    for (const ListCase& c : cases) {
        const auto lines = BirthdayList::lines(BirthdayList::table(records(c.people)), c.options);
        ASSERT_TRUE(lines.has_value()) << c.name;
        EXPECT_EQ(*lines, c.expected) << c.name;
    }
}

TEST(BirthdayList, AnAgeForAYearThatIsNoNumberFailsAndNamesThePerson)
{
    // The malformed date leaves "1.5." in the year column of Kai's row, which is why asking for
    // ages fails below.
    const auto table = BirthdayList::table(records({{"Lang", "Lea", "1991-11-30"}, {"Kurz", "Kai", "1.5.1990"}}));
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[1], QStringList({"Kurz", "Kai", "1.5.", "99", "", "", ""}));
    QString error;
    EXPECT_FALSE(BirthdayList::lines(table, {true, false, 2026}, &error).has_value());
    EXPECT_EQ(error, QStringLiteral("Das Geburtsjahr \"1.5.\" von \"Kai Kurz\" ist keine Zahl."));
    // With the age off and phones on, the same table renders without an error.
    EXPECT_TRUE(BirthdayList::lines(table, {false, true, 2026}).has_value());
}
