#!/usr/bin/env bash
# Installs what is missing, builds an optimised Kontura and makes the Debian package from it.
# Prints the package's path; install it with: sudo apt install ./kontura_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DKONTURA_BUILD_TESTS=OFF -DKONTURA_BUILD_BENCH=OFF
(cd build-release && cpack -G DEB >/dev/null)
ls "$PWD"/build-release/kontura_*_amd64.deb
