#!/usr/bin/env bash
# Times the exports without a window as a user runs them, whole processes from start to exit (the
# database read and sorted included) on 100,000 generated records: the median wall time of five runs
# and the peak resident memory. Expects a build in build/ (scripts/bench.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
build/bench/kontura_make_book 100000 "$scratch/data" >/dev/null

printf '%-22s | %-10s | %-8s | %s\n' "100,000 records" "wall time" "memory" "target"
for kind in text:250 html:500 csv:250; do
  name=${kind%%:*}
  target=${kind##*:}
  times=()
  peak=0
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$scratch/mem" build/kontura export "$name" --out "$scratch/out" \
      --data-dir "$scratch/data" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
    kb=$(tail -n 1 "$scratch/mem")
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
  printf '%-22s | %7s ms | %5s MB | under %s ms\n' "kontura export $name" "$median" "$((peak / 1024))" "$target"
done
