#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60).
# A crash or a violated property leaves its input in build-fuzz/tests/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh test
CC=clang-14 CXX=clang++-14 scripts/build.sh build-fuzz -DKONTURA_FUZZ=ON -DKONTURA_FUZZ_SECONDS="$seconds"
cd build-fuzz
ctest --output-on-failure --timeout $((seconds * 3 + 60))
