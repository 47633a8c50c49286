/*
 * Tests CalendarExport, which writes address records as an iCalendar file with one yearly all-day
 * event per watched date. options() and ics() fix the timestamp and capture the written bytes.
 * unfolded() and eventLines() turn those bytes back into text that can be compared, dropping lines
 * that differ per run or repeat the summary, and event() builds the expected joined line. The
 * tests cover which dates become events and in what order, the file's framing, captions and alarm
 * lead taken from Settings, UID stability, escaping, line folding and a device that refuses to
 * write.
 */
#include "birthdays/CalendarExport.h"
#include "config/DefaultConfig.h"
#include "config/IniDocument.h"
#include "config/Settings.h"
#include "output/ContentLine.h"
#include "records/FieldCatalog.h"
#include "support/QtPrinters.h"
#include "support/RecordBuilder.h"

#include <QBuffer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

CalendarExport::Options options(int daysBefore = 10)
{
    CalendarExport::Options o;
    o.daysBefore = daysBefore;
    // A fixed stamp keeps DTSTAMP reproducible: 08:30:05 UTC on 10 March 2026 is written as
    // 20260310T083005Z.
    o.stamp = QDateTime(QDate(2026, 3, 10), QTime(8, 30, 5), Qt::UTC);
    return o;
}

// A failed write is recorded with its error text, but the bytes written so far are still returned,
// so the following comparison shows the partial output.
QByteArray ics(const QList<AddressRecord>& records, const CalendarExport::Options& o = options())
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_TRUE(CalendarExport::write(records, o, buffer, &error)) << error.toStdString();
    return buffer.data();
}

// The content lines as a reader sees them: CR LF split, folded lines joined again.
QStringList unfolded(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Joining the folded lines has to happen before the split, or each fold would turn into an
    // extra line.
    text.replace(QStringLiteral("\r\n "), QString());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()); // the last line ends in CR LF too
    return lines;
}

// The lines of the events only, each event's lines joined by " | ", without UID and DTSTAMP.
QStringList eventLines(const QByteArray& bytes)
{
    QStringList events;
    QStringList current;
    for (const QString& line : unfolded(bytes)) {
        // Each BEGIN:VEVENT starts a fresh collection, which also throws away the calendar header
        // lines gathered before the first event.
        if (line == u"BEGIN:VEVENT") {
            current.clear();
        } else if (line == u"END:VEVENT") {
            events.append(current.join(QStringLiteral(" | ")));
        } else if (!line.startsWith(u"UID:") && !line.startsWith(u"DTSTAMP:") && !line.startsWith(u"BEGIN:VCAL") &&
                   !line.contains(u"VALARM") && !line.startsWith(u"ACTION:") && !line.startsWith(u"DESCRIPTION:")) {
            current.append(line);
        }
    }
    return events;
}

// Builds the expected line in the order eventLines keeps: the end date is the day after the start,
// rule is empty or a BYYEARDAY suffix, and the trigger defaults to the ten-day lead that options()
// sets.
QString event(const char* start, const char* end, const char* rule, const QString& summary,
              const char* trigger = "-P10D")
{
    return QStringLiteral("DTSTART;VALUE=DATE:%1 | DTEND;VALUE=DATE:%2 | RRULE:FREQ=YEARLY%3 | SUMMARY:%4 | "
                          "TRANSP:TRANSPARENT | TRIGGER:%5")
        .arg(QLatin1String(start), QLatin1String(end), QLatin1String(rule), summary, QLatin1String(trigger));
}

} // namespace

TEST(CalendarExport, OneYearlyAllDayEventPerWatchedDate)
{
    struct Case
    {
        const char* what;
        QList<AddressRecord> records;
        QStringList expected;
    };
    // Across the cases, birthdays come first, then anniversaries, then dates of death, each group
    // in record order. Each flag suppresses only its own date: Ina keeps her anniversary, and it
    // still carries "(verstorben)" because her record holds a date of death even though that event
    // is flagged off.
    const Case cases[] = {
        {"a normal birthday",
         {person("Berg", "Anna", {{14, "1971-03-12"}})},
         {event("19710312", "19710313", "", "Geburtstag: Anna Berg (1971)")}},
        {"29 February recurs on the 60th day: 1 March in common years",
         {person("Schalt", "Lea", {{14, "1972-02-29"}})},
         {event("19720229", "19720301", ";BYYEARDAY=60", "Geburtstag: Lea Schalt (1972)")}},
        {"without a year: from 1604 on, and no year in the summary",
         {person("Ohnejahr", "Olaf", {{14, "1604-03-12"}}), person("Ohnejahr", "Pia", {{14, "1604-02-29"}})},
         {event("16040312", "16040313", "", "Geburtstag: Olaf Ohnejahr"),
          event("16040229", "16040301", ";BYYEARDAY=60", "Geburtstag: Pia Ohnejahr")}},
        {"the three flags leave their dates out, and only those",
         {person("Aus", "Ina", {{14, "1980-01-02"}, {16, "X"}, {18, "2005-06-07"}, {20, "2020-08-09"}, {21, "x"}}),
          person("Aus", "Jan", {{14, "1981-01-02"}, {18, "2006-06-07"}, {19, "x"}})},
         {event("19810102", "19810103", "", "Geburtstag: Jan Aus (1981)"),
          event("20050607", "20050608", "", "Jahrestag: Ina Aus (2005) (verstorben)")}},
        {"no date, 1900-01-01 and unreadable texts give nothing",
         {person("X", "A", {{14, "1900-01-01"}, {18, "12.03.1971"}, {20, "2001-02-30"}}), person("X", "B", {})},
         {}},
        {"birthdays, then anniversaries, then dates of death; the deceased as in the check",
         {person("Frei", "Eva", {{18, "2000-03-10"}}),
          person("Dorn", "Carl", {{14, "1950-03-08"}, {18, "1975-05-05"}, {20, "2020-11-30"}})},
         {event("19500308", "19500309", "", "Geburtstag: Carl Dorn (1950) (verstorben)"),
          event("20000310", "20000311", "", "Jahrestag: Eva Frei (2000)"),
          event("19750505", "19750506", "", "Jahrestag: Carl Dorn (1975) (verstorben)"),
          event("20201130", "20201201", "", "Todestag: Carl Dorn (2020)")}},
        {"text is escaped: backslash, semicolon, comma, line break",
         {person("Müller, Jr.\\", "Hans;Peter", {{14, "1980-12-31"}}),
          person("", "Zeilen\nUmbruch", {{14, "1990-01-01"}})},
         {event("19801231", "19810101", "", "Geburtstag: Hans\\;Peter Müller\\, Jr.\\\\ (1980)"),
          event("19900101", "19900102", "", "Geburtstag: Zeilen\\nUmbruch (1990)")}},
        {"only one name, or none",
         {person("Firma GmbH", "", {{14, "1999-09-09"}}), person("", "", {{14, "1604-09-10"}})},
         {event("19990909", "19990910", "", "Geburtstag: Firma GmbH (1999)"),
          event("16040910", "16040911", "", "Geburtstag")}},
    };
    for (const Case& c : cases) {
        // Names the case in any failure message, since the comparison itself carries no streamed
        // text.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eventLines(ics(c.records)), c.expected);
    }
}

TEST(CalendarExport, TheWholeFileFollowsRfc5545)
{
    const QByteArray bytes = ics({person("Berg", "Anna", {{14, "1971-03-12"}})});
    const QStringList lines = unfolded(bytes);
    // One event unfolds to 20 lines: five header lines, BEGIN:VEVENT, UID, DTSTAMP, five event
    // properties and seven lines of alarm and closing.
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.mid(0, 5),
              QStringList({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Kontura//Kontura 2.1 Geburtstage//DE",
                           "CALSCALE:GREGORIAN", "X-WR-CALNAME:Geburtstage"}));
    // The pattern is the layout of a name-based version 5 UUID: the version digit is 5 and the
    // variant digit is one of 8, 9, a or b.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^UID:[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
            .match(lines[6])
            .hasMatch())
        << lines[6].toStdString();
    EXPECT_EQ(lines[7], QStringLiteral("DTSTAMP:20260310T083005Z"));
    EXPECT_EQ(lines.mid(13, 7),
              QStringList({"BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:Geburtstag: Anna Berg (1971)",
                           "TRIGGER:-P10D", "END:VALARM", "END:VEVENT", "END:VCALENDAR"}));
    // CR LF everywhere, no bare line feed.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));

    // A stamp in local time is written in UTC.
    CalendarExport::Options local = options();
    // Noon at two hours ahead of UTC on 1 July is 10:00 UTC, so DTSTAMP must read
    // 20260701T100000Z.
    local.stamp = QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::OffsetFromUTC, 2 * 3600);
    EXPECT_TRUE(ics({person("Berg", "Anna", {{14, "1971-03-12"}})}, local).contains("DTSTAMP:20260701T100000Z\r\n"));
}

TEST(CalendarExport, CaptionsAndTheAlarmComeFromTheConfiguration)
{
    // Starts from the default configuration and renames two bar-delimited captions in the header
    // strings. The summaries then show the new words, while Jahrestag stays as it was.
    Settings settings = Settings::read(IniDocument(DefaultConfig::fileLines()));
    settings.header1.replace(QStringLiteral("|Geburtstag|"), QStringLiteral("|Wiegenfest|"));
    settings.header2.replace(QStringLiteral("|Todestag|"), QStringLiteral("|Sterbetag|"));
    const QList<AddressRecord> records = {
        person("Berg", "Anna", {{14, "1971-03-12"}, {18, "1999-04-04"}, {20, "2020-05-05"}})};
    const struct
    {
        int daysBefore;
        const char* trigger;
    } alarms[] = {{14, "-P14D"}, {1, "-P1D"}, {0, "PT0S"}, {-3, "PT0S"}};
    for (const auto& alarm : alarms) {
        settings.daysBefore = alarm.daysBefore;
        const auto o = CalendarExport::Options::from(settings, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
        EXPECT_EQ(
            eventLines(ics(records, o)),
            QStringList({event("19710312", "19710313", "", "Wiegenfest: Anna Berg (1971) (verstorben)", alarm.trigger),
                         event("19990404", "19990405", "", "Jahrestag: Anna Berg (1999) (verstorben)", alarm.trigger),
                         event("20200505", "20200506", "", "Sterbetag: Anna Berg (2020)", alarm.trigger)}))
            << alarm.daysBefore;
    }
}

TEST(CalendarExport, UidsStayTheSameFromOneExportToTheNext)
{
    const AddressRecord anna = person("Berg", "Anna", {{14, "1971-03-12"}, {18, "1999-04-04"}});
    const AddressRecord carl = person("Dorn", "Carl", {{14, "1950-03-08"}});
    // Groups UIDs by summary in event order, so duplicates that share a summary are compared as a
    // list.
    const auto uids = [](const QList<AddressRecord>& records, const CalendarExport::Options& o) {
        QHash<QString, QStringList> bySummary;
        for (const CalendarExport::Event& e : CalendarExport::events(records, o))
            bySummary[e.summary].append(e.uid);
        return bySummary;
    };
    const auto first = uids({anna, carl}, options());
    // Another day, another order, another caption, another record in between: the same UIDs.
    CalendarExport::Options later = options(3);
    later.stamp = later.stamp.addDays(400);
    AddressRecord other = person("Frei", "Eva", {{14, "1980-01-01"}});
    auto second = uids({carl, other, anna}, later);
    EXPECT_EQ(second.value("Geburtstag: Anna Berg (1971)"), first.value("Geburtstag: Anna Berg (1971)"));
    EXPECT_EQ(second.value("Jahrestag: Anna Berg (1999)"), first.value("Jahrestag: Anna Berg (1999)"));
    EXPECT_EQ(second.value("Geburtstag: Carl Dorn (1950)"), first.value("Geburtstag: Carl Dorn (1950)"));
    CalendarExport::Options renamed = options();
    renamed.birthdayCaption = QStringLiteral("Geb.");
    // Changing the caption changes the summary but not the UID, so the UID does not depend on the
    // caption text.
    EXPECT_EQ(uids({anna}, renamed).value("Geb.: Anna Berg (1971)"), first.value("Geburtstag: Anna Berg (1971)"));

    // Every UID differs: kinds of one person, and two records alike in everything.
    const auto twins = CalendarExport::events({anna, anna, carl, anna}, options());
    QSet<QString> distinct;
    for (const auto& e : twins)
        distinct.insert(e.uid);
    EXPECT_EQ(distinct.size(), twins.size());
    // The first of the twins keeps the UID it has alone, so adding a duplicate changes no event.
    EXPECT_EQ(twins[0].uid, first.value("Geburtstag: Anna Berg (1971)").value(0));
    // A changed date is another event.
    EXPECT_NE(uids({person("Berg", "Anna", {{14, "1971-03-13"}})}, options()).value("Geburtstag: Anna Berg (1971)"),
              first.value("Geburtstag: Anna Berg (1971)"));
}

TEST(CalendarExport, EscapesTextAndFoldsLongLinesBetweenCharacters)
{
    // Backslash, semicolon and comma get a backslash, and CR LF, LF and CR each become \n. Tab is
    // kept, other control characters are removed, and a colon is left alone.
    const QList<std::pair<QString, QString>> escapes = {
        {"a,b;c\\d", "a\\,b\\;c\\\\d"},
        {"eins\r\nzwei\ndrei\rvier", "eins\\nzwei\\ndrei\\nvier"},
        {QStringLiteral("Tab\tbleibt, Steuer\x01zeichen nicht"), "Tab\tbleibt\\, Steuerzeichen nicht"},
        {"Doppelpunkt: bleibt", "Doppelpunkt: bleibt"},
    };
    for (const auto& [text, escaped] : escapes)
        EXPECT_EQ(ContentLine::escapeText(text, true), escaped) << text.toStdString();

    // Lengths around the limit, with two-, three- and four-byte characters at every position.
    for (const QString& piece : {QStringLiteral("ä"), QStringLiteral("€"), QStringLiteral("𝄞"), QStringLiteral("x")}) {
        for (int length = 60; length < 200; ++length) {
            QString line = QStringLiteral("SUMMARY:");
            while (line.toUtf8().size() < length)
                line += (line.size() % 3 == 0) ? piece : QStringLiteral("y");
            const QByteArray folded = ContentLine::fold(line.toUtf8());
            ASSERT_TRUE(folded.endsWith("\r\n"));
            // Dropping the final CR LF and splitting at LF leaves a trailing CR on every physical
            // line except the last.
            const QList<QByteArray> physical = folded.chopped(2).split('\n');
            for (qsizetype i = 0; i < physical.size(); ++i) {
                QByteArray part = physical[i];
                if (i + 1 < physical.size()) {
                    ASSERT_TRUE(part.endsWith('\r'));
                    part.chop(1);
                }
                // The limit is checked before the leading space is removed, so it counts that
                // space too, as RFC 5545 requires.
                EXPECT_LE(part.size(), 75) << line.toStdString();
                if (i > 0) {
                    ASSERT_TRUE(part.startsWith(' '));
                    part.remove(0, 1);
                }
                // Each physical line is whole UTF-8 on its own: nothing cut apart.
                EXPECT_EQ(QString::fromUtf8(part).toUtf8(), part);
                EXPECT_FALSE(QString::fromUtf8(part).contains(QChar::ReplacementCharacter));
            }
            // Removing every CR LF plus space must give back the original line exactly, which
            // shows that folding inserts nothing else.
            QByteArray joined = folded;
            joined.replace("\r\n ", "");
            EXPECT_EQ(joined, line.toUtf8() + "\r\n");
        }
    }
}

TEST(CalendarExport, ADeviceThatRefusesGivesItsReason)
{
    QBuffer readOnly;
    // A buffer opened read-only refuses writes, so write() must return false and fill in a
    // non-empty reason.
    readOnly.open(QIODevice::ReadOnly);
    QString error;
    EXPECT_FALSE(CalendarExport::write({person("Berg", "Anna", {{14, "1971-03-12"}})}, options(), readOnly, &error));
    EXPECT_FALSE(error.isEmpty());
}
