#!/bin/bash
# The real program where saving is hard: under a file-size limit, on a small file system that is full
# (when run as root), and beside a window that holds the address book. Every write must fail with
# status 2 and a reason, three times in a row, leaving the database, its backups and older exports
# byte for byte as they were; a killed window's lock must not block the next writer.
set -euo pipefail
kontura=$(realpath "$1")
scratch=$(mktemp -d)
mounted=""
window=""
cleanup() {
    [ -n "$window" ] && kill -9 "$window" 2>/dev/null || true
    [ -n "$mounted" ] && umount -l "$mounted" || true
    rm -rf "$scratch"
}
trap cleanup EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/share" LC_ALL=C.UTF-8
mkdir -p "$HOME"
fail() { echo "FAIL: $*" >&2; exit 1; }

# 200 people with birthdays (about 14 KB), and a mail program's CSV file with 200 more.
make_book() {
    local data=$1
    mkdir -p "$data"
    for i in $(seq 1 200); do
        printf 'Person%03d|Anna|Hauptstr. %d|10115|Berlin|||||||||1971-03-%02d||||||||||||||||\r\n' "$i" "$i" $((i % 28 + 1))
    done >"$data/daten.kx"
    for n in 1 2 3; do cp "$data/daten.kx" "$data/daten$n.bak"; done
    printf 'alt\r\n' >"$data/export-datensaetze.txt"
    printf 'alt\r\n' >"$data/Geburtstage.ics"
}
{
    printf 'Vorname;Nachname;E-Mail-Adresse\r\n'
    for i in $(seq 1 200); do printf 'Neu%03d;Import;neu%d@example.org\r\n' "$i" "$i"; done
} >"$scratch/import.csv"

snapshot() { (cd "$1" && sha256sum daten.kx daten1.bak daten2.bak daten3.bak export-datensaetze.txt Geburtstage.ics); }

# Runs every writing command three times where no write can succeed; $1 the data folder, $2 the
# reason expected in the message, $3 a prefix that sets the limit (or nothing).
expect_refused() {
    local data=$1 reason=$2 before status
    before=$(snapshot "$data")
    for attempt in 1 2 3; do
        for command in "import-csv $scratch/import.csv" "import-vcard $scratch/import.vcf" "export text" "export ical"; do
            status=0
            bash -c "$3 exec \"$kontura\" $command --data-dir \"$data\"" >/dev/null 2>"$scratch/err" || status=$?
            [ "$status" -eq 2 ] || fail "$command (attempt $attempt): status $status, expected 2: $(cat "$scratch/err")"
            grep -q "$reason" "$scratch/err" || fail "$command: the reason is missing: $(cat "$scratch/err")"
        done
        [ "$(snapshot "$data")" = "$before" ] || fail "files changed after attempt $attempt"
        [ -z "$(find "$data" -name '.*.tmp')" ] || fail "a temporary file was left: $(find "$data" -name '.*.tmp')"
    done
}

printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Karte;Klara;;;\r\nFN:Klara Karte\r\nEND:VCARD\r\n' >"$scratch/import.vcf"
for i in $(seq 1 300); do
    printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Karte%d;Klara;;;\r\nFN:Klara Karte\r\nEND:VCARD\r\n' "$i"
done >>"$scratch/import.vcf"

echo "== under a file-size limit of 8 KB (ulimit -f)"
make_book "$scratch/limited"
expect_refused "$scratch/limited" "Dateigröße" "ulimit -f 8;"
echo "ok"

echo "== on a full file system"
if [ "$(id -u)" -eq 0 ] && mkdir -p "$scratch/fs" && mount -t tmpfs -o size=512k tmpfs "$scratch/fs" 2>/dev/null; then
    mounted="$scratch/fs"
    make_book "$scratch/fs/data"
    dd if=/dev/zero of="$scratch/fs/filler" bs=4k 2>/dev/null || true
    expect_refused "$scratch/fs/data" "Kein Speicherplatz" ""
    rm "$scratch/fs/filler"
    "$kontura" import-csv "$scratch/import.csv" --data-dir "$scratch/fs/data" >/dev/null ||
        fail "with room again the import must succeed"
    echo "ok"
else
    echo "skipped: mounting a small file system needs root"
fi

echo "== beside a window that holds the address book"
make_book "$scratch/shared"
QT_QPA_PLATFORM=offscreen "$kontura" --data-dir "$scratch/shared" >/dev/null 2>&1 &
window=$!
for _ in $(seq 1 100); do [ -e "$scratch/shared/kontura.lock" ] && break; sleep 0.1; done
[ -e "$scratch/shared/kontura.lock" ] || fail "the window took no lock"
before=$(snapshot "$scratch/shared")
status=0
"$kontura" import-csv "$scratch/import.csv" --data-dir "$scratch/shared" >/dev/null 2>"$scratch/err" || status=$?
[ "$status" -eq 2 ] || fail "import beside the window: status $status"
grep -q "ist geöffnet (Prozess $window" "$scratch/err" || fail "the message does not name the window: $(cat "$scratch/err")"
[ "$(snapshot "$scratch/shared")" = "$before" ] || fail "the import changed files beside the window"
# A window that dies leaves its lock behind; the next writer takes it over.
kill -9 "$window"
wait "$window" 2>/dev/null || true
window=""
"$kontura" import-csv "$scratch/import.csv" --data-dir "$scratch/shared" >/dev/null 2>"$scratch/err" ||
    fail "the lock of a killed window blocked the import: $(cat "$scratch/err")"
echo "ok"
