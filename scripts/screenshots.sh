#!/usr/bin/env bash
# Takes the README's screenshots anew: the main window, the check result and the mail window over a small
# sample address book, on a virtual 1366x768 screen. Needs the test packages (scripts/install-deps.sh test).
#   scripts/screenshots.sh [FOLDER]    default: docs/screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target kontura_screenshots
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A home of its own: the remembered window places and sizes of the user's own runs stay out of the pictures.
HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/share" \
    xvfb-run -a -s '-screen 0 1366x768x24' build/tests/kontura_screenshots "$out"
