#!/usr/bin/python3
# Puts every card of "kontura export vcard" (4.0 and 3.0) into a real CardDAV server: Radicale from
# Debian's packages, started here on 127.0.0.1 with its storage in a scratch folder and no
# authentication. The server must create each card (201 or 204) and give one back. Radicale is stopped at
# the end whatever happens, and killed when it does not stop; every request and the whole run have time
# limits, so a hanging server fails the test instead of holding it.
# Usage: radicale_put.py KONTURA BOOK.kx
import base64
import http.client
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kontura_export import export_vcards  # noqa: E402

kontura, book = sys.argv[1], sys.argv[2]


def out_of_time(signum, frame):
    raise TimeoutError("the test took longer than 150 seconds")


# The last resort, raised as an exception so that the finally below still stops Radicale.
signal.signal(signal.SIGALRM, out_of_time)
signal.alarm(150)

AUTH = {"Authorization": "Basic " + base64.b64encode(b"kontura:egal").decode("ascii")}
BOOK = "/kontura/adressbuch/"
MKCOL = b"""<?xml version="1.0" encoding="utf-8"?>
<mkcol xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav">
  <set><prop>
    <resourcetype><collection/><CR:addressbook/></resourcetype>
    <displayname>Kontura</displayname>
  </prop></set>
</mkcol>
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def request(port, method, path, body=None, headers=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        connection.request(method, path, body, dict(AUTH, **(headers or {})))
        response = connection.getresponse()
        return response.status, response.read()
    finally:
        connection.close()


def wait_for(port, server, log):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if server.poll() is not None:
            sys.exit("Radicale ended at start:\n" + open(log, encoding="utf-8", errors="replace").read())
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return
        except OSError:
            time.sleep(0.2)
    sys.exit("Radicale did not listen within 30 seconds")


def cards_of(data):
    # One card from each BEGIN:VCARD to its END:VCARD, line ends kept.
    cards, current = [], None
    for line in data.splitlines(keepends=True):
        if line.rstrip(b"\r\n").upper() == b"BEGIN:VCARD":
            current = []
        if current is not None:
            current.append(line)
        if line.rstrip(b"\r\n").upper() == b"END:VCARD" and current is not None:
            cards.append(b"".join(current))
            current = None
    return cards


def export(folder, version):
    return export_vcards(kontura, folder, version)


failures = []
with tempfile.TemporaryDirectory() as folder:
    shutil.copy(book, os.path.join(folder, "daten.kx"))
    port = free_port()
    config = os.path.join(folder, "radicale.conf")
    with open(config, "w", encoding="utf-8") as f:
        f.write("[server]\nhosts = 127.0.0.1:%d\n\n[auth]\ntype = none\n\n[rights]\ntype = owner_only\n\n"
                "[storage]\nfilesystem_folder = %s\n\n[web]\ntype = none\n\n[logging]\nlevel = warning\n"
                % (port, os.path.join(folder, "collections")))
    log = os.path.join(folder, "radicale.log")
    with open(log, "wb") as log_file:
        server = subprocess.Popen(["/usr/bin/python3", "-m", "radicale", "--config", config],
                                  stdin=subprocess.DEVNULL, stdout=log_file, stderr=subprocess.STDOUT)
    try:
        wait_for(port, server, log)
        status, body = request(port, "MKCOL", BOOK, MKCOL, {"Content-Type": "application/xml; charset=utf-8"})
        if status != 201:
            sys.exit("MKCOL answered %d: %s" % (status, body[:300]))
        sent = {}
        for version in ("4.0", "3.0"):
            # Each version in an address book of its own: both carry the same UIDs.
            collection = BOOK if version == "4.0" else "/kontura/adressbuch-3/"
            if collection != BOOK:
                status, body = request(port, "MKCOL", collection, MKCOL,
                                       {"Content-Type": "application/xml; charset=utf-8"})
                if status != 201:
                    sys.exit("MKCOL answered %d: %s" % (status, body[:300]))
            cards = cards_of(export(folder, version))
            if len(cards) != 4:
                failures.append("%s: %d cards exported" % (version, len(cards)))
            for number, card in enumerate(cards, 1):
                path = "%skarte-%d.vcf" % (collection, number)
                status, body = request(port, "PUT", path, card, {"Content-Type": "text/vcard; charset=utf-8"})
                if status not in (201, 204):
                    failures.append("%s: PUT %s answered %d: %s" % (version, path, status, body[:200]))
                sent[path] = card
        # One back: the server stored the person as sent (it may write the card anew, so compare lines).
        path = "%skarte-4.vcf" % BOOK
        status, body = request(port, "GET", path)
        if status != 200:
            failures.append("GET %s answered %d" % (path, status))
        else:
            text = body.decode("utf-8").replace("\r\n", "\n")
            for line in ("N:Weiß;Jürgen;;;", "FN:Jürgen Weiß", "BDAY:--1224", "TEL;TYPE=home,voice:0221 5"):
                if line not in text.split("\n"):
                    failures.append("GET %s lacks %r:\n%s" % (path, line, text))
    finally:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait(timeout=10)
    if failures:
        print(open(log, encoding="utf-8", errors="replace").read())

for failure in failures:
    print("FAILED:", failure)
print("Radicale took every card" if not failures else "%d checks failed" % len(failures))
sys.exit(1 if failures else 0)
