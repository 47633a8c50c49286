#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: the regular build, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

echo "== Tests"
scripts/build.sh build -DKONTURA_BUILD_TESTS=ON -DKONTURA_BUILD_BENCH=ON -DKONTURA_WERROR=ON
(cd build && ctest --output-on-failure -j2)

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh build-asan -DKONTURA_SANITIZE=ON
(cd build-asan && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j2)

echo "== Fuzz targets"
scripts/fuzz.sh "${KONTURA_FUZZ_SECONDS:-10}"
