#!/usr/bin/env bash
# Installs what is missing, builds the program (no tests, no benchmarks) and starts it.
# Arguments go to the program (e.g. g, --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/build.sh build -DKONTURA_BUILD_TESTS=OFF -DKONTURA_BUILD_BENCH=OFF
exec build/kontura "$@"
