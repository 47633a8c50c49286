#!/usr/bin/env bash
# Times "kontura check" against Debian's classic reminder "birthday -W 10" on the same generated people
# (10,000 and 100,000 records), whole processes measured from outside: the median wall time of five
# runs, the peak resident memory, and the ratio. Expects a build in build/ (scripts/bench.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/whole-process.sh

printf '%-9s | %-22s | %-22s | %s\n' records "kontura check" "birthday -W 10" "ratio (time)"
for count in 10000 100000; do
  build/bench/kontura_make_book "$count" "$scratch/data-$count" "$scratch/birthdays-$count"
  read -r k_ms k_mb < <(measure build/kontura check --data-dir "$scratch/data-$count")
  read -r b_ms b_mb < <(measure birthday -f "$scratch/birthdays-$count" -W 10)
  ratio=$(awk -v k="$k_ms" -v b="$b_ms" 'BEGIN { if (b < 1) b = 1; printf "%.1f", k / b }')
  printf '%-9s | %6s ms, %6s MB    | %6s ms, %6s MB    | %s×\n' "$count" "$k_ms" "$k_mb" "$b_ms" "$b_mb" "$ratio"
done
