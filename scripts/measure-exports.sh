#!/usr/bin/env bash
# Times the exports without a window as a user runs them, whole processes from start to exit (the
# database read and sorted included) on 100,000 generated records: the median wall time of five runs
# and the peak resident memory. Expects a build in build/ (scripts/bench.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/whole-process.sh
build/bench/kontura_make_book 100000 "$scratch/data" >/dev/null

printf '%-22s | %-10s | %-8s | %s\n' "100,000 records" "wall time" "memory" "target"
for kind in text:250 html:500 csv:250; do
  name=${kind%%:*}
  target=${kind##*:}
  read -r median peak < <(measure build/kontura export "$name" --out "$scratch/out" --data-dir "$scratch/data")
  printf '%-22s | %7s ms | %5s MB | under %s ms\n' "kontura export $name" "$median" "$peak" "$target"
done
