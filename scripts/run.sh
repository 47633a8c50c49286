#!/usr/bin/env bash
# Installs what is missing, builds and starts Kontura. Arguments go to the program (e.g. g, --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
exec build/kontura "$@"
