#!/usr/bin/env bash
# run-fuzzer.sh BINARY SECONDS CORPUS [REGRESSIONS]
# Runs one fuzz target for SECONDS on a scratch copy of its corpus (the seeds in the repository stay as
# they are). A crash or a violated property leaves the input in build-fuzz/findings/ and fails.
set -euo pipefail
binary=$1 seconds=$2 corpus=$3 regressions=${4:-}
name=$(basename "$binary")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
findings="$(dirname "$binary")/findings/$name"
mkdir -p "$findings"
dirs=("$scratch" "$corpus")
[ -d "$regressions" ] && dirs+=("$regressions")
"$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=16384 \
  -artifact_prefix="$findings/" -print_final_stats=1 "${dirs[@]}" 2>&1 | tail -n 25
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  echo "$name failed; the input is in $findings: add it to tests/fuzz/regressions/${name#fuzz_}/"
fi
exit "$status"
