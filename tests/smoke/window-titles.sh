#!/bin/bash
# Window titles reach the desktop exactly as captioned, without the program's name appended to them.
set -euo pipefail
kontura="$1"
source "$(dirname "$0")/scratch-home.sh"
# A birthday today, so the check at start shows its result dialog beside the main window.
fields=("Berg" "Anna" "" "" "" "" "" "" "" "" "" "" "" "$(date +1970-%m-%d)" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "")
(IFS='|'; printf '%s\r\n' "${fields[*]}") > "$scratch/data/daten.kx"
cat > "$scratch/titles.sh" <<SH
"$kontura" --data-dir "$scratch/data" & program=\$!
for _ in \$(seq 1 60); do
    sleep 0.5
    xwininfo -root -tree > "$scratch/tree" 2>/dev/null || true
    grep -q '"Geburtstags-Check"' "$scratch/tree" && break
done
kill \$program
SH
xvfb-run -a -s '-screen 0 1366x768x24' bash "$scratch/titles.sh"
titles=$(grep -o '"[^"]*"' "$scratch/tree" | sort -u)
echo "$titles"
for expected in '"Kontura 2.1"' '"Geburtstags-Check"'; do
    grep -qx "$expected" <<<"$titles" || { echo "no window titled $expected" >&2; exit 1; }
done
if grep -v -x '"Kontura 2.1"' <<<"$titles" | grep -q ' Kontura"$'; then
    echo "a title ends with the program's name" >&2
    exit 1
fi
