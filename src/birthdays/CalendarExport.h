#pragma once

#include "records/AddressRecord.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;
struct Settings;

// The dates the birthday check watches, as an iCalendar file (RFC 5545) for calendar programs: one
// yearly all-day event per birthday, anniversary and date of death, with an alarm as many days ahead
// as the check looks ahead.
namespace CalendarExport {

struct Options
{
    QString birthdayCaption = QStringLiteral("Geburtstag");   // column caption of field 14
    QString anniversaryCaption = QStringLiteral("Jahrestag"); // field 18
    QString deathCaption = QStringLiteral("Todestag");        // field 20
    int daysBefore = 10;                                      // GrenzeTageDavor: the alarm's lead
    QDateTime stamp;                                          // DTSTAMP, written in UTC

    // The captions and the days ahead as the settings hold them now, stamped with now.
    static Options from(const Settings& settings, const QDateTime& now);
};

enum class Kind
{
    Birthday,
    Anniversary,
    Death
};

struct Event
{
    Kind kind;
    QString uid;
    QString summary; // "Geburtstag: Anna Berg (1971)"
    QDate start;     // the stored date itself, 1604 for a date without a year
    bool leapDay;    // 29 February: recurs on the 60th day of the year, 1 March in common years

    bool operator==(const Event&) const = default;
};

// Every date the check would look at (set, not "1900-01-01", readable, not excluded by its flag): all
// birthdays in list order, then the anniversaries, then the dates of death, as the check's passes.
QList<Event> events(const QList<AddressRecord>& records, const Options& options);

// The calendar as UTF-8 with CR LF and folded lines. False with the device's reason in error when it
// cannot be written.
bool write(const QList<AddressRecord>& records, const Options& options, QIODevice& out, QString* error = nullptr);

} // namespace CalendarExport
