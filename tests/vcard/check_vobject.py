#!/usr/bin/python3
# Reads what "kontura export vcard" writes, as 4.0 and as 3.0, with vobject (Debian's python3-vobject, a
# parser nobody here wrote) and checks names, telephone numbers with their types, and birthdays.
# Usage: check_vobject.py KONTURA BOOK.kx
import os
import shutil
import sys
import tempfile

import vobject

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kontura_export import export_vcards  # noqa: E402

kontura, book = sys.argv[1], sys.argv[2]

# Per person in the list's order: family and given name, FN, (types, number) of each TEL, BDAY per version.
EXPECTED = [
    ("Berg", "Anna", "Anna Berg",
     [({"home", "voice"}, "0731 1"), ({"home", "cell"}, "0170 2"), ({"home", "fax"}, "0731 3")],
     {"4.0": ("19800203", None), "3.0": ("1980-02-03", None)}),
    ("Dorn", "Carl", "Carl Dorn", [({"work", "cell"}, "0171 6")],
     {"4.0": ("19551130", None), "3.0": ("1955-11-30", None)}),
    ("Müller & Söhne GmbH", "", "Müller & Söhne GmbH",
     [({"work", "voice"}, "030 123"), ({"work", "cell"}, "0160 4"), ({"work", "fax"}, "030 124")],
     {"4.0": None, "3.0": None}),
    # A birthday without a year: --MMDD in 4.0, Apple's way in 3.0.
    ("Weiß", "Jürgen", "Jürgen Weiß", [({"home", "voice"}, "0221 5")],
     {"4.0": ("--1224", None), "3.0": ("1604-12-24", "1604")}),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def export(folder, version):
    return export_vcards(kontura, folder, version)


with tempfile.TemporaryDirectory() as folder:
    shutil.copy(book, os.path.join(folder, "daten.kx"))
    for version in ("4.0", "3.0"):
        data = export(folder, version)
        check(b"\r\n" in data and data.count(b"\n") == data.count(b"\r\n"), "%s: CR LF line ends" % version)
        text = data.decode("utf-8")  # fails the test on anything but UTF-8
        cards = list(vobject.readComponents(text, validate=True))
        check(len(cards) == len(EXPECTED), "%s: %d cards" % (version, len(cards)))
        for card, (family, given, fn, phones, birthdays) in zip(cards, EXPECTED):
            who = "%s %s" % (version, fn)
            check(card.version.value == version, "%s: VERSION %s" % (who, card.version.value))
            check(card.n.value.family == family and card.n.value.given == given,
                  "%s: N %r %r" % (who, card.n.value.family, card.n.value.given))
            check(card.fn.value == fn, "%s: FN %r" % (who, card.fn.value))
            found = [({t.lower() for t in tel.params.get("TYPE", [])}, tel.value)
                     for tel in card.contents.get("tel", [])]
            check(found == phones, "%s: TEL %r" % (who, found))
            expected = birthdays[version]
            if expected is None:
                check("bday" not in card.contents, "%s: BDAY where none is" % who)
            else:
                bday = card.contents.get("bday", [None])[0]
                check(bday is not None and bday.value == expected[0], "%s: BDAY %r" % (who, bday and bday.value))
                omit = bday.params.get("X-APPLE-OMIT-YEAR", [None])[0] if bday is not None else None
                check(omit == expected[1], "%s: X-APPLE-OMIT-YEAR %r" % (who, omit))
        # The note's "|" is a line break for other programs; the file link is no URL.
        values = [{name: [line.value for line in lines] for name, lines in card.contents.items()} for card in cards]
        check(values[0].get("note") == ["Zeile 1\nZeile 2, mit Komma; Semikolon"],
              "%s: NOTE %r" % (version, values[0].get("note")))
        check(values[0].get("url") == ["https://berg.example/"], "%s: URL %r" % (version, values[0].get("url")))
        check(len(values) > 2 and "url" not in values[2], "%s: a file link became a URL" % version)

for failure in failures:
    print("FAILED:", failure)
print("vobject read the 4.0 and 3.0 exports" if not failures else "%d checks failed" % len(failures))
sys.exit(1 if failures else 0)
