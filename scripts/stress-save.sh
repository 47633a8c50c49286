#!/usr/bin/env bash
# Kills a saving process ROUNDS times (default 200) at random moments and checks after each kill that
# the database and its three backups load whole.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build.sh build -DKONTURA_BUILD_TESTS=ON -DKONTURA_BUILD_BENCH=ON
KONTURA_SAVE_ROUNDS=${1:-200} QT_QPA_PLATFORM=offscreen build/tests/test_reliability --gtest_filter='KillDuringSave.*'
