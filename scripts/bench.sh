#!/usr/bin/env bash
# Installs what is missing, builds, runs the benchmarks at 1,000, 10,000 and 100,000 records, and then
# measures the peak memory of the program itself with 100,000 records loaded. Extra arguments go to
# Google Benchmark (for example --benchmark_filter=Search). Last, measured from outside: the check
# beside Debian's "birthday" on the same people, the exports as whole processes, and the hostile files of
# scripts/measure-hostile-files.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build.sh build -DKONTURA_BUILD_TESTS=ON -DKONTURA_BUILD_BENCH=ON

QT_QPA_PLATFORM=offscreen build/bench/kontura_bench --benchmark_min_time="${KONTURA_BENCH_MIN_TIME:-0.5}" "$@"

echo
echo "== Peak memory of kontura with 100,000 records"
scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
build/bench/kontura_make_book 100000 "$scratch/data"
# Without the automatic check the window shows the list and waits; nothing else runs.
sed -i 's/^AutostartCheck=1/AutostartCheck=0/' "$scratch/data/config.ini"
mkdir -p "$scratch/home"
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" QT_QPA_PLATFORM=offscreen \
  build/kontura --data-dir "$scratch/data" &
pid=$!
# Loaded when the resident size stops growing.
last=0
steady=0
for _ in $(seq 1 60); do
  sleep 1
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  if [ "$rss" = "$last" ]; then steady=$((steady + 1)); else steady=0; fi
  last=$rss
  [ "$steady" -ge 3 ] && break
done
peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
echo "peak resident memory: $((peak / 1024)) MB (target: under 100 MB)"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

echo
echo "== kontura check beside the classic reminder, on the same people"
scripts/measure-against-birthday.sh

echo
echo "== Exports without a window, whole processes"
scripts/measure-exports.sh

echo
echo "== Hostile files: time and peak memory from outside"
scripts/measure-hostile-files.sh
