/*
 * Tests the birthday check, which turns birthday, anniversary and death dates in address records
 * into entries within a window of days around a given today, and a table sort. Helpers build
 * Options from today and the two limits and flatten entries to day-count and sentence lines, so
 * most cases compare plain strings. Further tests check that entry order follows the sorted list
 * even for records in file order, that an entry leads back to its record, and that reading only
 * the check's fields, or only rows whose raw dates can reach the window, gives the same result.
 */
#include "birthdays/BirthdayCheck.h"
#include "birthdays/TableSort.h"
#include "records/DatabaseFile.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"
#include "records/RecordListModel.h"
#include "support/QtPrinters.h"
#include "support/RecordBuilder.h"

#include <QCollator>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Day count and sentence joined by a tab, for example -2 and then the sentence of a birthday two
// days ago.
QStringList lines(const QList<BirthdayCheck::Entry>& entries)
{
    QStringList result;
    for (const auto& e : entries)
        result.append(e.daysCell() + u'\t' + e.display);
    return result;
}

// With the defaults, daysBefore 10 lists events up to ten days ahead and daysAfter 4 up to four
// days back, as the limits case below shows.
BirthdayCheck::Options on(QDate today, int before = 10, int after = 4)
{
    BirthdayCheck::Options o;
    o.today = today;
    o.daysBefore = before;
    o.daysAfter = after;
    return o;
}

} // namespace

TEST(BirthdayCheck, TheWorkedRunOfTenthMarch2024)
{
    const QList<AddressRecord> records = {
        person("Berg", "Anna", {{Field::Geburtstag, "1971-03-12"}, {Field::PeMail, "anna@example.org"}}),
        person("Dorn", "Carl", {{Field::Geburtstag, "1950-03-08"}, {Field::GeMail, "carl@example.org"}}),
        person("Frei", "Eva", {{Field::Jahrestag, "2000-03-10"}}),
    };
    // On 10 March 2024, 8 March is 2 days back with age 2024 − 1950 = 74, and 12 March 2 days
    // ahead with 2024 − 1971 = 53; entries come in order of their day counts.
    const auto entries = BirthdayCheck::run(records, on(QDate(2024, 3, 10)));
    EXPECT_EQ(lines(entries), QStringList({
                                  "-2\tGeburtstag: Carl Dorn wurde vor 2 Tagen 74 Jahre alt (08.03)",
                                  "0\tJahrestag: Eva Frei - heute (10.03)",
                                  "2\tGeburtstag: Anna Berg wird in 2 Tagen 53 Jahre alt (12.03)",
                              }));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].colour(), BirthdayCheck::Colour::Past);
    EXPECT_EQ(entries[1].colour(), BirthdayCheck::Colour::Today);
    EXPECT_EQ(entries[2].colour(), BirthdayCheck::Colour::Ahead);
    // The cells run sentence, first name, day count, age, mail, day and month, last name.
    EXPECT_EQ(entries[2].cells(), QStringList({"Geburtstag: Anna Berg wird in 2 Tagen 53 Jahre alt (12.03)", "Anna",
                                               "2", "53", "anna@example.org", "12.03", "Berg"}));
    // The anniversary keeps its age, 2024 − 2000, although its sentence names none.
    EXPECT_EQ(entries[1].age, 24);
}

TEST(BirthdayCheck, SentencesLimitsAndExclusions)
{
    struct Case
    {
        const char* what;
        QDate today;
        int before, after;
        QList<AddressRecord> records;
        QStringList expected;
    };
    // In these expectations dates in field 14 come out as Geburtstag, 18 as Jahrestag and 20 as
    // Todestag, and any field 20 date marks the person deceased, even one outside the window.
    const QDate day(2026, 6, 15);
    // With limits 10 and 4 on 15 June, 25 June (+10) and 11 June (−4) stay while 26 and 10 June
    // fall out; a deceased person's birthday reads wäre, other lines gain (verstorben) but the
    // Todestag line does not; a date written 15.06.1990 or a record with X in field 16 gives
    // nothing; −10 sorts before −3 as a number; in 2025 a 29 February birthday is one day ahead on
    // 28 February and one day back on 1 March; on 30 December, 2 January is +3 with age 37.
    const Case cases[] = {
        {"exactly at both limits, not one further",
         day,
         10,
         4,
         {person("X", "A", {{14, "1990-06-25"}}), person("X", "B", {{14, "1990-06-26"}}),
          person("X", "C", {{14, "1990-06-11"}}), person("X", "D", {{14, "1990-06-10"}})},
         {"-4\tGeburtstag: C X wurde vor 4 Tagen 36 Jahre alt (11.06)",
          "10\tGeburtstag: A X wird in 10 Tagen 36 Jahre alt (25.06)"}},
        {"limits 0 and 0 keep only today",
         day,
         0,
         0,
         {person("X", "A", {{14, "1990-06-15"}}), person("X", "B", {{14, "1990-06-16"}}),
          person("X", "C", {{14, "1990-06-14"}})},
         {"0\tGeburtstag: A X wird heute 36 Jahre alt (15.06)"}},
        {"tomorrow and yesterday",
         day,
         10,
         4,
         {person("X", "A", {{14, "1990-06-16"}}), person("X", "B", {{18, "2001-06-14"}})},
         {"-1\tJahrestag: B X - gestern (14.06)", "1\tGeburtstag: A X wird morgen 36 Jahre alt (16.06)"}},
        {"all three dates of one person, deceased",
         day,
         10,
         4,
         {person("Berg", "Anna", {{14, "1946-06-15"}, {18, "1970-06-17"}, {20, "2020-06-13"}})},
         {"-2\tTodestag: Anna Berg - vor 2 Tagen (13.06)",
          "0\tGeburtstag: Anna Berg wäre heute 80 Jahre alt (15.06)  (verstorben)",
          "2\tJahrestag: Anna Berg - in 2 Tagen (17.06)  (verstorben)"}},
        {"excluded, empty and malformed dates",
         day,
         10,
         4,
         {person("X", "A", {{14, "1990-06-15"}, {16, "X"}}), person("X", "B", {{14, "1900-01-01"}}),
          person("X", "C", {{14, "15.06.1990"}, {18, "2001-06-15"}}), person("X", "D", {})},
         {"0\tJahrestag: C X - heute (15.06)"}},
        {"days in the order of numbers, not of their texts",
         day,
         10,
         10,
         {person("X", "A", {{14, "1990-06-25"}}), person("X", "D", {{14, "1990-06-12"}}),
          person("X", "C", {{14, "1990-06-17"}}), person("X", "E", {{14, "1990-06-05"}}),
          person("X", "B", {{14, "1990-06-24"}})},
         {"-10\tGeburtstag: E X wurde vor 10 Tagen 36 Jahre alt (05.06)",
          "-3\tGeburtstag: D X wurde vor 3 Tagen 36 Jahre alt (12.06)",
          "2\tGeburtstag: C X wird in 2 Tagen 36 Jahre alt (17.06)",
          "9\tGeburtstag: B X wird in 9 Tagen 36 Jahre alt (24.06)",
          "10\tGeburtstag: A X wird in 10 Tagen 36 Jahre alt (25.06)"}},
        {"no name: an empty line, and for the deceased only the remark",
         day,
         10,
         4,
         {person("", "", {{14, "1990-06-15"}}), person("", "", {{14, "1940-06-16"}, {20, "2000-01-01"}})},
         {"0\t", "1\t  (verstorben)"}},
        {"29 February in a common year: 28 February ahead",
         QDate(2025, 2, 28),
         10,
         4,
         {person("X", "A", {{14, "2000-02-29"}})},
         {"1\tGeburtstag: A X wird morgen 25 Jahre alt (29.02)"}},
        {"29 February in a common year: 1 March past",
         QDate(2025, 3, 1),
         0,
         4,
         {person("X", "A", {{14, "2000-02-29"}})},
         {"-1\tGeburtstag: A X wurde gestern 25 Jahre alt (29.02)"}},
        {"year change",
         QDate(2026, 12, 30),
         10,
         4,
         {person("X", "A", {{14, "1990-01-02"}}), person("X", "B", {{14, "1990-12-28"}})},
         {"-2\tGeburtstag: B X wurde vor 2 Tagen 36 Jahre alt (28.12)",
          "3\tGeburtstag: A X wird in 3 Tagen 37 Jahre alt (02.01)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines(BirthdayCheck::run(c.records, on(c.today, c.before, c.after))), c.expected);
    }
}

TEST(BirthdayCheck, DatesWithoutAYearNameNoAgeInAnySentence)
{
    // Each line: "Tage", the "Alter" cell in brackets, the sentence.
    const auto withAge = [](const QList<BirthdayCheck::Entry>& entries) {
        QStringList result;
        for (const auto& e : entries)
            result.append(e.daysCell() + QStringLiteral("\t[") + e.ageCell() + QStringLiteral("]\t") + e.display);
        return result;
    };
    struct Case
    {
        const char* what;
        QDate today;
        QList<AddressRecord> records;
        QStringList expected;
    };
    const QDate day(2026, 6, 15);
    // A year of 1604 means no year: the age cell stays empty and birthdays read hat, hatte or
    // hätte Geburtstag instead of an age, while 1605 and 1972 are ordinary years with ages 421 and
    // 53. A yearless date of death still marks the person deceased.
    const Case cases[] = {
        {"every birthday sentence",
         day,
         {person("X", "A", {{14, "1604-06-17"}}), person("X", "B", {{14, "1604-06-16"}}),
          person("X", "C", {{14, "1604-06-15"}}), person("X", "D", {{14, "1604-06-14"}}),
          person("X", "E", {{14, "1604-06-12"}})},
         {"-3\t[]\tGeburtstag: E X hatte vor 3 Tagen Geburtstag (12.06)",
          "-1\t[]\tGeburtstag: D X hatte gestern Geburtstag (14.06)",
          "0\t[]\tGeburtstag: C X hat heute Geburtstag (15.06)", "1\t[]\tGeburtstag: B X hat morgen Geburtstag (16.06)",
          "2\t[]\tGeburtstag: A X hat in 2 Tagen Geburtstag (17.06)"}},
        {"the deceased, without touching the names",
         day,
         {person("Wurdemann", "Hatice", {{14, "1604-06-15"}, {20, "2001-01-05"}}),
          person("X", "B", {{14, "1604-06-14"}, {20, "2001-01-05"}}),
          person("X", "C", {{14, "1604-06-22"}, {20, "2001-01-05"}}),
          person("X", "D", {{14, "1604-06-11"}, {20, "2001-01-05"}})},
         {"-4\t[]\tGeburtstag: D X hätte vor 4 Tagen Geburtstag (11.06)  (verstorben)",
          "-1\t[]\tGeburtstag: B X hätte gestern Geburtstag (14.06)  (verstorben)",
          "0\t[]\tGeburtstag: Hatice Wurdemann hätte heute Geburtstag (15.06)  (verstorben)",
          "7\t[]\tGeburtstag: C X hätte in 7 Tagen Geburtstag (22.06)  (verstorben)"}},
        {"anniversaries and dates of death keep their sentences, only the years go",
         day,
         {person("X", "A", {{18, "1604-06-16"}, {20, "1604-06-13"}}), person("X", "B", {{18, "1604-06-15"}}),
          person("X", "C", {{18, "1604-06-20"}, {20, "1604-06-14"}})},
         {"-2\t[]\tTodestag: A X - vor 2 Tagen (13.06)", "-1\t[]\tTodestag: C X - gestern (14.06)",
          "0\t[]\tJahrestag: B X - heute (15.06)", "1\t[]\tJahrestag: A X - morgen (16.06)  (verstorben)",
          "5\t[]\tJahrestag: C X - in 5 Tagen (20.06)  (verstorben)"}},
        {"29 February 1604 on 28 February of a common year",
         QDate(2025, 2, 28),
         {person("X", "A", {{14, "1604-02-29"}}), person("X", "B", {{14, "1972-02-29"}})},
         {"1\t[]\tGeburtstag: A X hat morgen Geburtstag (29.02)",
          "1\t[53]\tGeburtstag: B X wird morgen 53 Jahre alt (29.02)"}},
        {"29 February 1604 on 1 March of a common year",
         QDate(2025, 3, 1),
         {person("X", "A", {{14, "1604-02-29"}})},
         {"-1\t[]\tGeburtstag: A X hatte gestern Geburtstag (29.02)"}},
        {"1605 is a year like any other",
         day,
         {person("X", "A", {{14, "1605-06-15"}})},
         {"0\t[421]\tGeburtstag: A X wird heute 421 Jahre alt (15.06)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withAge(BirthdayCheck::run(c.records, on(c.today))), c.expected);
    }
}

TEST(BirthdayCheck, EqualDistancesKeepPassAndListOrderAndCaptionsComeFromTheColumns)
{
    BirthdayCheck::Options options = on(QDate(2026, 6, 15));
    options.birthdayCaption = QStringLiteral("Geb.");
    // All three events fall today: both birthdays come first, Z before A in list order, then the
    // anniversary, so equal distances keep pass and list order; the caption replaces the word
    // Geburtstag.
    const auto entries = BirthdayCheck::run(
        {person("Z", "Z", {{18, "2000-06-15"}, {14, "1990-06-15"}}), person("A", "A", {{14, "1991-06-15"}})}, options);
    EXPECT_EQ(lines(entries),
              QStringList({"0\tGeb.: Z Z wird heute 36 Jahre alt (15.06)",
                           "0\tGeb.: A A wird heute 35 Jahre alt (15.06)", "0\tJahrestag: Z Z - heute (15.06)"}));
}

TEST(BirthdayCheck, RecordsInFileOrderGiveTheResultOfTheSortedList)
{
    // Equal distances in every pass, names that collate apart from their code order, equal names.
    const QList<AddressRecord> file = {
        person("zander", "Zoe", {{14, "1990-06-15"}, {18, "2000-06-15"}}),
        person("Öztürk", "Jan", {{14, "1980-06-15"}, {20, "2020-06-16"}}),
        person("Adler", "Max", {{14, "1985-06-16"}, {18, "2001-06-15"}}),
        person("Öztürk", "Ida", {{14, "1970-06-15"}}),
        person("", "Udo", {{14, "1975-06-15"}}),
        person("Ozean", "Eva", {{14, "1995-06-13"}, {20, "2019-06-16"}}),
    };
    // The model's record order is the reference the check must reproduce from the file.
    RecordListModel list;
    list.setRecords(file, RecordListModel::SearchTexts::Skip);
    const BirthdayCheck::Options options = on(QDate(2026, 6, 15));
    const QCollator names = RecordListModel::nameCollator();
    // With the name collator, run over file order must give what run over the model's records
    // gives.
    const auto fromFile = BirthdayCheck::run(file, options, &names);
    EXPECT_EQ(lines(fromFile), lines(BirthdayCheck::run(list.records(), options)));
    // Ten entries: the first, second, third and sixth records give two each, counting the second's
    // deceased birthday and its Todestag a day later, the fourth and fifth one each.
    EXPECT_EQ(fromFile.size(), 10);
    EXPECT_NE(lines(BirthdayCheck::run(file, options)), lines(fromFile)); // the fixture's order matters
}

TEST(TableSort, ChoosesTheKindFromTheColumnAndKeepsEqualRowsInOrder)
{
    QList<QStringList> numbers = {{"a", "10"}, {"b", "-2"}, {"c", "9"}, {"d", "-2"}};
    // Every value in column 1 reads as a number, so −2 sorts before 9 and 10, and the two −2 rows
    // keep b before d.
    EXPECT_EQ(TableSort::kindOf(numbers, 1), TableSort::Kind::Numeric);
    TableSort::sort(numbers, 1);
    EXPECT_EQ(numbers, (QList<QStringList>{{"b", "-2"}, {"d", "-2"}, {"c", "9"}, {"a", "10"}}));

    QList<QStringList> text = {{"beta"}, {"Alpha"}, {"alpha"}, {"Gamma"}};
    EXPECT_EQ(TableSort::kindOf(text, 0), TableSort::Kind::Text);
    TableSort::sort(text, 0);
    EXPECT_EQ(text, (QList<QStringList>{{"Alpha"}, {"alpha"}, {"beta"}, {"Gamma"}})); // case-insensitive, stable

    QList<QStringList> dates = {{"2024-03-01"}, {"1999-12-31"}};
    // ISO dates are recognised as dates, and the earlier one sorts first.
    EXPECT_EQ(TableSort::kindOf(dates, 0), TableSort::Kind::DateTime);
    TableSort::sort(dates, 0);
    EXPECT_EQ(dates.first().first(), QStringLiteral("1999-12-31"));
}

TEST(BirthdayCheck, AnEntryLeadsBackToRecordsWithTheSameNamesAndAddresses)
{
    BirthdayCheck::Entry entry;
    entry.firstName = QStringLiteral("Anna");
    entry.lastName = QStringLiteral("Berg");
    struct Case
    {
        QString entryMail;
        QString last;
        QString privateMail;
        QString businessMail;
        bool matches;
    };
    const QList<Case> cases = {
        {"", "Berg", "", "", true},
        {"a@x.de,b@y.de", "Berg", "a@x.de", "b@y.de", true},
        {"a@x.de", "Berg", "a@x.de", "", true},
        {"b@y.de", "Berg", "", "b@y.de", true},
        {"a@x.de", "Berg", "a@x.de", "b@y.de", false},
        {"", "Berg", "a@x.de", "", false},
        {"", "berg", "", "", false}, // names compare exactly
    };
    for (const Case& c : cases) {
        entry.email = c.entryMail;
        const AddressRecord r =
            person(c.last, "Anna", {{Field::PeMail, c.privateMail}, {Field::GeMail, c.businessMail}});
        EXPECT_EQ(BirthdayCheck::matches(entry, r), c.matches)
            << c.entryMail.toStdString() << " " << c.last.toStdString();
    }
}

TEST(BirthdayCheck, RecordsReadWithItsFieldsAloneGiveTheSameResult)
{
    const QList<AddressRecord> records = {
        person("Berg", "Anna",
               {{Field::Geburtstag, "1971-06-17"}, {Field::PeMail, "anna@example.org"}, {Field::Strasse, "Weg 1"}}),
        person("Dorn", "Carl", {{Field::Geburtstag, "1950-06-13"}, {Field::GeMail, "carl@example.org"}}),
        person("Frei", "Eva", {{Field::Jahrestag, "2000-06-15"}, {Field::Sonstiges, "Notiz"}}),
        person("Gold", "Ida", {{Field::Geburtstag, "1940-06-16"}, {Field::Todestag, "2010-06-20"}}),
        person("Hahn", "Jan",
               {{Field::Geburtstag, "1960-06-15"}, {Field::GeburtstagDeaktiviert, Field::flagText(true)}}),
        person("Kern", "", {{Field::Geburtstag, "1604-06-14"}, {Field::PeMail, "k@x.de"}, {Field::GeMail, "k@y.de"}}),
    };
    QByteArray bytes;
    ASSERT_TRUE(DatabaseFile::serialize(records, u'|', bytes).isEmpty());
    const auto all = DatabaseFile::parse(bytes, u'|').records;
    // Parsing with kFieldsRead decodes only the fields the check reads but keeps every row, so the
    // row counts agree.
    const auto few = DatabaseFile::parse(bytes, u'|', {BirthdayCheck::kFieldsRead}).records;
    ASSERT_EQ(few.size(), all.size());
    EXPECT_TRUE(few[0].field(Field::Strasse).isEmpty()) << "a field the check does not read is not decoded";

    const QCollator names = RecordListModel::nameCollator();
    const auto expected = BirthdayCheck::run(all, on(QDate(2026, 6, 15)), &names);
    // The fifth record's birthday is switched off by its flag and gives no line; the sixth, dated
    // 1604 with no first name, appears under its last name without an age; the fourth, deceased,
    // gets wäre 86 and a Todestag line five days ahead without (verstorben).
    ASSERT_EQ(lines(expected), QStringList({
                                   "-2\tGeburtstag: Carl Dorn wurde vor 2 Tagen 76 Jahre alt (13.06)",
                                   "-1\tGeburtstag: Kern hatte gestern Geburtstag (14.06)",
                                   "0\tJahrestag: Eva Frei - heute (15.06)",
                                   "1\tGeburtstag: Ida Gold wäre morgen 86 Jahre alt (16.06)  (verstorben)",
                                   "2\tGeburtstag: Anna Berg wird in 2 Tagen 55 Jahre alt (17.06)",
                                   "5\tTodestag: Ida Gold - in 5 Tagen (20.06)",
                               }));
    EXPECT_EQ(BirthdayCheck::run(few, on(QDate(2026, 6, 15)), &names), expected);
    // Each entry must still lead back to a record through the names and mails that were decoded.
    for (const auto& entry : expected) {
        EXPECT_TRUE(std::any_of(few.cbegin(), few.cend(), [&](const AddressRecord& r) {
            return BirthdayCheck::matches(entry, r);
        })) << qPrintable(entry.display);
    }
}

// Skipping rows by their raw dates must never lose an entry: whatever the day, the window and the
// spelling of the dates, the rows read give the result all rows give.
TEST(BirthdayCheck, RowsSkippedByTheirDatesGiveNoEntry)
{
    QList<AddressRecord> records;
    const int fields[] = {Field::Geburtstag, Field::Jahrestag, Field::Todestag};
    // Every day of a leap year, in turn a birthday, an anniversary and a date of death.
    for (QDate day(2000, 1, 1); day.year() == 2000; day = day.addDays(1)) {
        // Day of year modulo 3 picks the field, so each of the 366 days of 2000 holds one kind of
        // date.
        const int field = fields[day.dayOfYear() % 3];
        records.append(person(QString::number(day.dayOfYear()), "A", {{field, DateText::format(day)}}));
    }
    // Dates without a year, the empty date, and spellings the check reads although they are no ISO dates.
    for (const char* text : {"1604-02-29", "1604-12-31", "1900-01-01", "1971-+3-09", "1971-03-+9", "1971-03-9",
                             "1971-3-09", "71-03-09", "1971-03-09 Uhr", "1971.03.09", "", "1971-13-01", "ÿ971-03-09"})
        records.append(person("Sonder", text, {{Field::Geburtstag, text}}));
    // All records pass through the file format once, so both readings start from the same bytes.
    QByteArray bytes;
    ASSERT_TRUE(DatabaseFile::serialize(records, u'|', bytes).isEmpty());
    const auto all = DatabaseFile::parse(bytes, u'|').records;

    struct Window
    {
        int before;
        int after;
    };
    // A day a week through a year, and the days around the turn of the year and 29 February.
    QList<QDate> days;
    // Weekly days of the common year 2027, plus the first and last day and the days around the end
    // of February in 2027 and 2028, with 29 February only in 2028.
    for (QDate day(2027, 1, 3); day.year() == 2027; day = day.addDays(7))
        days.append(day);
    for (const int year : {2027, 2028})
        days += {QDate(year, 1, 1), QDate(year, 2, 27), QDate(year, 2, 28), QDate(year, 3, 1), QDate(year, 12, 31)};
    days.append(QDate(2028, 2, 29));
    // Windows include zero, a span longer than a year and negative limits; for each, the rows
    // recordsToRead lets through must give exactly the result of all rows.
    for (const Window window : {Window{10, 4}, Window{0, 0}, Window{60, 30}, Window{400, 0}, Window{-3, -1}}) {
        for (const QDate day : std::as_const(days)) {
            const BirthdayCheck::Options options = on(day, window.before, window.after);
            const auto few = DatabaseFile::parse(bytes, u'|', BirthdayCheck::recordsToRead(options)).records;
            ASSERT_EQ(BirthdayCheck::run(few, options), BirthdayCheck::run(all, options))
                << qPrintable(day.toString(Qt::ISODate)) << " " << window.before << "/" << window.after;
            if (window.before == 10) {
                // With limits 10 and 4 only fifteen days of the year are in reach, so of the 379
                // rows fewer than 40 may be read.
                EXPECT_LT(few.size(), 40) << "rows out of reach are skipped";
            }
        }
    }
}
