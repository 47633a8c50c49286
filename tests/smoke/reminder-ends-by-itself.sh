#!/bin/bash
# "kontura g" with nothing due must end on its own: the dialog closes itself after four seconds and
# the program follows. A hang shows up as timeout's status 124.
set -euo pipefail
kontura="$1"
source "$(dirname "$0")/scratch-home.sh"
# One person whose birthday is half a year away from today.
birthday=$(date -d '+182 days' +1970-%m-%d)
fields=("Berg" "Anna" "" "" "" "" "" "" "" "" "" "" "" "$birthday" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "")
(IFS='|'; printf '%s\r\n' "${fields[*]}") > "$scratch/data/daten.kx"

start=$(date +%s)
status=0
QT_QPA_PLATFORM=offscreen timeout 60 "$kontura" g --data-dir "$scratch/data" || status=$?
elapsed=$(( $(date +%s) - start ))
if [ "$status" -ne 0 ]; then
    echo "kontura g ended with status $status" >&2
    exit 1
fi
[ -f "$scratch/data/config.ini" ] || { echo "no config.ini was created" >&2; exit 1; }
echo "kontura g ended by itself after ${elapsed} s"
