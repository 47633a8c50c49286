#!/usr/bin/env bash
# Measures the built program from outside on hostile files of many shapes: the time and the peak resident
# memory of each command, and that memory per byte of the file. Expects a build in build/ (scripts/bench.sh
# makes one); run with SMALL=1 for files a tenth of the size.
set -euo pipefail
cd "$(dirname "$0")/.."
kontura=$PWD/build/kontura
[ -x "$kontura" ] || { echo "build/kontura fehlt: erst scripts/bench.sh oder scripts/test.sh" >&2; exit 2; }
scale=$([ "${SMALL:-0}" = 1 ] && echo 10 || echo 1)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# make NAME SIZE-IN-MB PYTHON-EXPRESSION-FOR-ONE-CHUNK [HEAD]: a file of that chunk repeated to the size.
make() {
  python3 -B - "$scratch/$1" "$2" "$scale" "$3" "${4:-}" <<'EOF'
import sys
path, megabytes, scale, chunk, head = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), eval(sys.argv[4]), eval(sys.argv[5] or "b''")
size = megabytes * 1024 * 1024 // scale
with open(path, "wb") as f:
    f.write(head)
    f.write(chunk * ((size - len(head)) // len(chunk)))
EOF
}

# data folder with a one-record database, or the given database file.
folder() {
  local dir=$scratch/data-$1
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ -n "${2:-}" ]; then cp "$scratch/$2" "$dir/daten.kx"; else printf 'Mustermann|Max\r\n' >"$dir/daten.kx"; fi
  echo "$dir"
}

# The program's own memory with a one-record book: what the factor leaves out.
/usr/bin/time -f '%M' -o "$scratch/time" "$kontura" check --data-dir "$(folder base)" >/dev/null 2>&1 || true
base=$(tail -n 1 "$scratch/time")
echo "program with one record: $((base / 1024)) MB; factor: (peak - that) / file size"
printf '%-46s %10s %9s %9s %8s %s\n' "case" "file" "time" "peak" "factor" "exit"
measure() { # CASE FILE-FOR-SIZE COMMAND...
  local name=$1 sized=$2
  shift 2
  local bytes status
  bytes=$(stat -c %s "$sized")
  set +e
  /usr/bin/time -f '%e %M' -o "$scratch/time" "$@" >/dev/null 2>&1
  status=$?
  set -e
  read -r seconds kilobytes < <(tail -n 1 "$scratch/time")
  awk -v n="$name" -v b="$bytes" -v s="$seconds" -v k="$kilobytes" -v base="$base" -v e="$status" 'BEGIN {
    printf "%-46s %7.1f MB %7.2f s %6.0f MB %7.1fx %d\n", n, b / 1048576, s, k / 1024, (k - base) * 1024 / b, e }'
}

make lines.csv 35 "b'a;b;c\r\n'" "b'Vorname;Nachname;E-Mail-Adresse\r\n'"
measure "import-csv: 5 million short lines" "$scratch/lines.csv" \
  "$kontura" import-csv --data-dir "$(folder a)" "$scratch/lines.csv"
make empty.csv 50 "b';;\r\n'" "b'Vorname;Nachname;E-Mail-Adresse\r\n'"
measure "import-csv: 50 MB of empty rows" "$scratch/empty.csv" \
  "$kontura" import-csv --data-dir "$(folder b)" "$scratch/empty.csv"
make utf16.csv 20 "'Jörg;Müller;j@m.de\r\n'.encode('utf-16-le')" "b'\xff\xfe' + 'h;h;h\r\n'.encode('utf-16-le')"
measure "import-csv: UTF-16" "$scratch/utf16.csv" \
  "$kontura" import-csv --data-dir "$(folder c)" "$scratch/utf16.csv"
make nul.csv 20 "b'\0' * 1000 + b'\r\n'" "b'h\r\n'"
measure "import-csv: NUL bytes (refused, exit 1)" "$scratch/nul.csv" \
  "$kontura" import-csv --data-dir "$(folder d)" "$scratch/nul.csv"
make blank.vcf 50 "b'\r\n'"
measure "import-vcard: 50 MB of empty lines (exit 2)" "$scratch/blank.vcf" \
  "$kontura" import-vcard --data-dir "$(folder e)" "$scratch/blank.vcf"
make cards.vcf 20 "b'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Anna;;;\r\nTEL:1\r\nEND:VCARD\r\n'"
measure "import-vcard: cards of 50 bytes" "$scratch/cards.vcf" \
  "$kontura" import-vcard --data-dir "$(folder f)" "$scratch/cards.vcf"
make separators.kx 50 "b'|'"
measure "check: a database line of 50 MB of separators" "$scratch/separators.kx" \
  "$kontura" check --data-dir "$(folder g separators.kx)"
printf 'h\r\nA;B;c\r\n' >"$scratch/one.csv"
measure "import-csv into that database" "$scratch/separators.kx" \
  "$kontura" import-csv --data-dir "$(folder h separators.kx)" "$scratch/one.csv"
make field.kx 50 "b'x'"
measure "check: a database line of one 50 MB field" "$scratch/field.kx" \
  "$kontura" check --data-dir "$(folder i field.kx)"
