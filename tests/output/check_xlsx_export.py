#!/usr/bin/python3
# "kontura export xlsx" as a script runs it: the real program in a home of its own. Without --out the
# workbook lands in the cache folder, which becomes the owner's alone like the file; older workbooks of
# the program beyond the newest five go, any other file stays; a cell too long for the format makes
# status 1 with the file still written; and no program is ever started to open anything.
#
# Usage: check_xlsx_export.py KONTURA READ_XLSX.PY
import json
import os
import re
import stat
import subprocess
import sys
import tempfile

kontura, reader = sys.argv[1], sys.argv[2]
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def database_line(*fields):
    values = list(fields) + [""] * (30 - len(fields))
    return ("|".join(values) + "\r\n").encode("cp1252")


def cells(path):
    result = subprocess.run(["/usr/bin/python3", "-B", reader, path], capture_output=True, check=True, timeout=60)
    return json.loads(result.stdout)["cells"]


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


with tempfile.TemporaryDirectory() as scratch:
    home, data, tools = (os.path.join(scratch, name) for name in ("home", "data", "bin"))
    cache = os.path.join(home, ".cache")
    folder = os.path.join(cache, "Kontura")
    trace = os.path.join(scratch, "opened")
    for path in (data, tools):
        os.mkdir(path)
    # Stand-ins for the programs a desktop opens files with; each call leaves a trace.
    for name in ("xdg-open", "gio", "kde-open", "kde-open5", "gnome-open", "exo-open", "libreoffice", "soffice",
                 "localc"):
        tool = os.path.join(tools, name)
        with open(tool, "w") as script:
            script.write('#!/bin/sh\necho "$0 $*" >> "%s"\n' % trace)
        os.chmod(tool, 0o755)
    env = dict(os.environ, HOME=home, XDG_CACHE_HOME=cache, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), PATH=tools + ":" + os.environ["PATH"],
               QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")

    # A folder an older version made readable for others, with older workbooks and files of the user.
    os.makedirs(folder)
    os.chmod(folder, 0o755)
    old = ["Adressbuch-20200101-0000%02d-000.xlsx" % n for n in range(7)]
    foreign = ["Adressbuch-Kopie.xlsx", "eigene.ods", "Adressbuch-20200101-000000-000.xlsx.bak"]
    for name in old + foreign:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(b"alt")

    def export(*lines):
        with open(os.path.join(data, "daten.kx"), "wb") as f:
            f.write(b"".join(lines))
        result = subprocess.run([kontura, "export", "xlsx", "--data-dir", data], capture_output=True, text=True,
                                env=env, timeout=60)
        return result.returncode, result.stdout.strip(), result.stderr

    status, path, err = export(database_line("Berg", "Anna", "Hauptstr. 1", "89073", "Ulm"),
                               database_line("Öztürk", "Jörg", "", "", "Köln", "", "", "", "", "", "", "", "", "",
                                             "Schuldet 12 €"))
    expect(status == 0, "status %d, stderr %r" % (status, err))
    expect(os.path.dirname(path) == folder, "written to %r" % path)
    expect(os.path.basename(path).startswith("Adressbuch-"), "named %r" % path)
    expect(mode(folder) == 0o700, "folder mode %o" % mode(folder))
    expect(mode(path) == 0o600, "file mode %o" % mode(path))
    book = cells(path)
    expect(book["A2"]["text"] == "Berg" and book["E2"]["text"] == "Ulm", "row 2: %r" % book.get("A2"))
    expect(book["A3"]["text"] == "Öztürk" and book["O3"]["text"] == "Schuldet 12 €", "row 3: %r" % book.get("O3"))
    left = sorted(os.listdir(folder))
    expect(left == sorted([os.path.basename(path)] + old[-4:] + foreign), "left in the folder: %r" % left)
    for name in foreign:
        with open(os.path.join(folder, name), "rb") as f:
            expect(f.read() == b"alt", "%s changed" % name)

    status, path, err = export(database_line("Berg", "Anna", "", "", "", "", "", "", "", "", "", "", "", "",
                                             "n" * 40000))
    expect(status == 1, "long cell: status %d" % status)
    expect(err.startswith("1 Zelle gekürzt") and "O2" in err, "long cell: stderr %r" % err)
    expect(len(cells(path)["O2"]["text"]) == 32767, "long cell not cut to the limit")
    own = [n for n in os.listdir(folder) if re.fullmatch(r"Adressbuch-\d{8}-\d{6}-\d{3}\.xlsx", n)]
    expect(len(own) == 5, "kept: %r" % own)

    expect(not os.path.exists(trace), "a program was started to open a file")

if failures:
    sys.exit("\n".join(failures))
print("export xlsx: status, place, permissions, tidying and contents as expected")
