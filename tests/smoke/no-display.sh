#!/bin/bash
# Started where no window can be shown, the program says so in one line and ends with status 2,
# instead of Qt's abort and its advice to reinstall: with no display named, and with one that no
# X server serves.
set -euo pipefail
kontura="$1"
source "$(dirname "$0")/scratch-home.sh"

unserved=""
for n in $(seq 97 -1 80); do
    [ -e "/tmp/.X11-unix/X$n" ] || { unserved=":$n"; break; }
done

for display in "" "$unserved"; do
    status=0
    if [ -z "$display" ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 "$kontura" --data-dir "$scratch/data" \
            >"$scratch/out" 2>"$scratch/err" || status=$?
    else
        env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE DISPLAY="$display" \
            timeout 30 "$kontura" --data-dir "$scratch/data" >"$scratch/out" 2>"$scratch/err" || status=$?
    fi
    echo "DISPLAY=\"$display\": status $status: $(cat "$scratch/err")"
    [ "$status" -eq 2 ] || { echo "expected status 2" >&2; exit 1; }
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || { echo "expected exactly one line on stderr" >&2; exit 1; }
    grep -q 'grafische Sitzung' "$scratch/err" || { echo "the line does not name the graphical session" >&2; exit 1; }
    [ ! -s "$scratch/out" ] || { echo "nothing belongs on stdout" >&2; exit 1; }
    [ -z "$(ls -A "$scratch/data")" ] || { echo "the data folder was touched" >&2; exit 1; }
done
