#!/usr/bin/python3
# Reads the calendar that "kontura export ical" writes with readers nobody here wrote (icalendar and
# recurring_ical_events from Debian) and checks what a calendar program would show: the yearly dates
# over eight years, 29 February on 1 March in common years as the birthday check counts it, the alarms,
# and that excluded dates are absent. The alarm day is checked against "kontura check" itself.
#
# Usage: check_ical.py KONTURA FIXTURE.kx
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

import icalendar
import recurring_ical_events

kontura, fixture = sys.argv[1], sys.argv[2]
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def run(*arguments):
    return subprocess.run([kontura, *arguments], capture_output=True, text=True, timeout=60)


with tempfile.TemporaryDirectory() as scratch:
    data = os.path.join(scratch, "data")
    os.mkdir(data)
    shutil.copy(fixture, os.path.join(data, "daten.kx"))
    # Seven days ahead instead of the default ten, so the alarm's lead visibly comes from config.ini;
    # every key not given takes its default.
    with open(os.path.join(data, "config.ini"), "wb") as config:
        config.write(b"[Dateien]\r\nDatei1=daten.kx\r\n"
                     b"[Geburtstags-Check]\r\nGrenzeTageDavor=7\r\nGrenzeTageDanach=4\r\n")

    def export(name):
        path = os.path.join(scratch, name)
        result = run("export", "ical", "--out", path, "--data-dir", data)
        if result.returncode != 0:
            sys.exit("kontura export ical failed: %d %s" % (result.returncode, result.stderr))
        with open(path, "rb") as f:
            return f.read()

    raw = export("first.ics")
    calendar = icalendar.Calendar.from_ical(raw)
    events = [c for c in calendar.walk("VEVENT")]
    summaries = sorted(str(e["SUMMARY"]) for e in events)

    # Exactly the dates the check watches: no excluded birthday, anniversary or date of death, no
    # empty or unreadable date.
    expect(summaries == sorted([
        "Geburtstag: Lea Schalt (1972)",
        "Geburtstag: Anna Berg (1971)",
        "Jahrestag: Anna Berg (1999)",
        "Geburtstag: Olaf Ohnejahr",
        "Geburtstag: Jörg;Peter Müller, Jr. (1985)",
        "Geburtstag: Carl Dorn (1950) (verstorben)",
    ]), "summaries: %r" % summaries)
    expect(not any("Ina" in s or "Lars" in s or "Todestag" in s for s in summaries), "excluded dates are present")
    expect(str(calendar["VERSION"]) == "2.0" and str(calendar["CALSCALE"]) == "GREGORIAN", "calendar header")

    uids = [str(e["UID"]) for e in events]
    expect(len(set(uids)) == len(uids), "UIDs repeat: %r" % uids)
    again = icalendar.Calendar.from_ical(export("second.ics"))
    expect(sorted(uids) == sorted(str(e["UID"]) for e in again.walk("VEVENT")), "UIDs changed between exports")

    for event in events:
        alarms = event.walk("VALARM")
        expect(len(alarms) == 1, "%s: %d alarms" % (event["SUMMARY"], len(alarms)))
        for alarm in alarms:
            expect(alarm.decoded("TRIGGER") == datetime.timedelta(days=-7),
                   "%s: trigger %r" % (event["SUMMARY"], alarm.decoded("TRIGGER")))
            expect(str(alarm["ACTION"]) == "DISPLAY", "alarm action")
            expect(str(alarm["DESCRIPTION"]) == str(event["SUMMARY"]), "alarm description")
        expect(str(event["TRANSP"]) == "TRANSPARENT", "transparency")
        expect(event.decoded("DTEND") - event.decoded("DTSTART") == datetime.timedelta(days=1), "one whole day")
        expect(type(event.decoded("DTSTART")) is datetime.date, "an all-day date, not a time")

    def occurrences(summary):
        found = []
        for occurrence in recurring_ical_events.of(calendar).between((2024, 1, 1), (2032, 1, 1)):
            if str(occurrence["SUMMARY"]) == summary:
                start = occurrence.decoded("DTSTART")
                expect(occurrence.decoded("DTEND") - start == datetime.timedelta(days=1), summary + ": length")
                found.append(start)
        return sorted(found)

    def leap(year):
        return year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)

    years = range(2024, 2032)
    leap_days = [datetime.date(y, 2, 29) if leap(y) else datetime.date(y, 3, 1) for y in years]
    for summary in ("Geburtstag: Lea Schalt (1972)", "Geburtstag: Olaf Ohnejahr"):
        got = occurrences(summary)
        expect(got == leap_days, "%s: %s" % (summary, [d.isoformat() for d in got]))
    got = occurrences("Geburtstag: Anna Berg (1971)")
    expect(got == [datetime.date(y, 3, 12) for y in years], "Anna: %s" % [d.isoformat() for d in got])
    got = occurrences("Jahrestag: Anna Berg (1999)")
    expect(got == [datetime.date(y, 6, 20) for y in years], "anniversary: %s" % [d.isoformat() for d in got])

    # The alarm of every leap-day occurrence fires on the day the check first lists it, not a day
    # earlier or later.
    for day in leap_days:
        alarm = day - datetime.timedelta(days=7)
        listed = run("check", "--date", alarm.isoformat(), "--data-dir", data).stdout
        expect("7\tGeburtstag: Lea Schalt wird in 7 Tagen" in listed, "check on %s: %r" % (alarm, listed))
        expect("7\tGeburtstag: Olaf Ohnejahr hat in 7 Tagen Geburtstag (29.02)" in listed,
               "check on %s: %r" % (alarm, listed))
        before = run("check", "--date", (alarm - datetime.timedelta(days=1)).isoformat(), "--data-dir", data).stdout
        expect("Lea Schalt" not in before, "check a day before the alarm %s: %r" % (alarm, before))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("calendar read back: %d events, occurrences 2024-2031 as the check counts them" % len(events))
