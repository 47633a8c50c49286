#include "CalendarExport.h"

#include "BirthdayCheck.h"
#include "app/Version.h"
#include "config/Settings.h"
#include "output/ContentLine.h"
#include "records/DateText.h"
#include "records/FieldCatalog.h"

#include <QHash>
#include <QIODevice>
#include <QUuid>

namespace CalendarExport {

namespace {

// Fixed for good: every UID of every export is made in this namespace, so the same date of the same
// person gets the same UID in every export and a calendar that imports the file again updates its
// events instead of doubling them.
const QUuid kUidNamespace(QStringLiteral("2eb8b770-1fed-4eee-9b1d-b53fc49facd2"));

struct Pass
{
    Kind kind;
    int dateField;
    int flagField;
    const char* uidWord; // fixed, so a renamed column caption keeps the UIDs
};

constexpr Pass kPasses[] = {
    {Kind::Birthday, Field::Geburtstag, Field::GeburtstagDeaktiviert, "Geburtstag"},
    {Kind::Anniversary, Field::Jahrestag, Field::JahrestagDeaktiviert, "Jahrestag"},
    {Kind::Death, Field::Todestag, Field::TodestagDeaktiviert, "Todestag"},
};

QString summary(const AddressRecord& r, Kind kind, QDate date, const Options& options)
{
    QString text = kind == Kind::Birthday      ? options.birthdayCaption
                   : kind == Kind::Anniversary ? options.anniversaryCaption
                                               : options.deathCaption;
    if (const QString name = BirthdayCheck::personName(r); !name.isEmpty())
        text += QStringLiteral(": ") + name;
    // The year tells the age at a glance; a date without one (1604) shows none.
    if (!DateText::yearUnknown(date))
        text += QStringLiteral(" (%1)").arg(date.year());
    // As in the check: the birthday and the anniversary of someone who died say so.
    if (kind != Kind::Death && !DateText::isEmpty(r.field(Field::Todestag)))
        text += QStringLiteral(" (verstorben)");
    return text;
}

QString dateValue(QDate date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

Options Options::from(const Settings& settings, const QDateTime& now)
{
    const BirthdayCheck::Options check = BirthdayCheck::Options::from(settings, now.date());
    Options o;
    o.birthdayCaption = check.birthdayCaption;
    o.anniversaryCaption = check.anniversaryCaption;
    o.deathCaption = check.deathCaption;
    o.daysBefore = check.daysBefore;
    o.stamp = now;
    return o;
}

QList<Event> events(const QList<AddressRecord>& records, const Options& options)
{
    QList<Event> result;
    QHash<QByteArray, int> seen;
    for (const Pass& pass : kPasses) {
        for (const AddressRecord& r : records) {
            // The same records as the check: no date, "1900-01-01", a ticked flag or an unreadable
            // text give nothing.
            const QStringView text = r.fieldView(pass.dateField);
            if (DateText::isEmpty(text) || Field::isFlagSet(r.fieldView(pass.flagField)))
                continue;
            const auto date = DateText::parse(text);
            if (!date)
                continue;
            // The UID is a name-based UUID (version 5) over kind, last name, first name and the date as
            // stored: stable from one export to the next. Two records alike in all of these would share
            // it, so the second, third ... gets its count added to the name.
            QByteArray name = QByteArray(pass.uidWord) + '\x1f' + r.field(Field::NachnameFirma).toUtf8() + '\x1f' +
                              r.field(Field::Vorname).toUtf8() + '\x1f' + text.toUtf8();
            const int count = ++seen[name];
            if (count > 1)
                name += '\x1f' + QByteArray::number(count);
            result.append({pass.kind, QUuid::createUuidV5(kUidNamespace, name).toString(QUuid::WithoutBraces),
                           summary(r, pass.kind, *date, options), *date, date->month() == 2 && date->day() == 29});
        }
    }
    return result;
}

bool write(const QList<AddressRecord>& records, const Options& options, QIODevice& out, QString* error)
{
    const QString stamp = options.stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    // With no days ahead the check still names today's dates, so the calendar still reminds on the day.
    const QString trigger =
        options.daysBefore > 0 ? QStringLiteral("-P%1D").arg(options.daysBefore) : QStringLiteral("PT0S");

    QByteArray bytes;
    const auto line = [&bytes](const QString& text) { bytes += ContentLine::fold(text.toUtf8()); };
    line(QStringLiteral("BEGIN:VCALENDAR"));
    line(QStringLiteral("VERSION:2.0"));
    line(QStringLiteral("PRODID:-//Kontura//Kontura %1 Geburtstage//DE").arg(QLatin1StringView(Kontura::kVersion)));
    line(QStringLiteral("CALSCALE:GREGORIAN"));
    line(QStringLiteral("X-WR-CALNAME:Geburtstage"));
    const auto flush = [&]() {
        if (out.write(bytes) != bytes.size()) {
            if (error)
                *error = out.errorString();
            return false;
        }
        bytes.clear();
        return true;
    };
    for (const Event& event : events(records, options)) {
        const QString summary = ContentLine::escapeText(event.summary, true);
        line(QStringLiteral("BEGIN:VEVENT"));
        line(QStringLiteral("UID:") + event.uid);
        line(QStringLiteral("DTSTAMP:") + stamp);
        // Floating all-day dates: the day is the same wherever the calendar is opened. A date without
        // a year starts in 1604 itself: a plain Gregorian date to every RFC 5545 reader, so the series
        // covers every year a calendar asks about, and the file does not depend on the day of the
        // export. The summary carries no year, so nothing invites an age counted from it.
        line(QStringLiteral("DTSTART;VALUE=DATE:") + dateValue(event.start));
        line(QStringLiteral("DTEND;VALUE=DATE:") + dateValue(event.start.addDays(1)));
        // A 29 February (always in a leap year, 1604 included) recurs on day 60: 29 February in leap
        // years, 1 March in the others, the day the check counts towards.
        line(event.leapDay ? QStringLiteral("RRULE:FREQ=YEARLY;BYYEARDAY=60") : QStringLiteral("RRULE:FREQ=YEARLY"));
        line(QStringLiteral("SUMMARY:") + summary);
        line(QStringLiteral("TRANSP:TRANSPARENT"));
        line(QStringLiteral("BEGIN:VALARM"));
        line(QStringLiteral("ACTION:DISPLAY"));
        line(QStringLiteral("DESCRIPTION:") + summary);
        line(QStringLiteral("TRIGGER:") + trigger);
        line(QStringLiteral("END:VALARM"));
        line(QStringLiteral("END:VEVENT"));
        // A big list is streamed out, not held whole.
        if (bytes.size() > 64 * 1024 && !flush())
            return false;
    }
    line(QStringLiteral("END:VCALENDAR"));
    return flush();
}

} // namespace CalendarExport
