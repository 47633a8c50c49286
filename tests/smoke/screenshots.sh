#!/bin/bash
# The screenshot tour on a virtual 1366x768 screen: the main window, the check result, the mail window and the
# configuration's CardDAV page are shown over the sample address book and each picture is a window-sized,
# non-blank PNG.
set -euo pipefail
tour="$1"
source "$(dirname "$0")/scratch-home.sh"
# Under the sanitizers the tour ends with a leak check, which would also report libdbus's own.
export LSAN_OPTIONS="suppressions=$(realpath "$(dirname "$0")")/lsan-third-party.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
xvfb-run -a -s '-screen 0 1366x768x24' "$tour" "$scratch/shots"
for name in hauptfenster geburtstags-check e-mail carddav; do
    python3 - "$scratch/shots/$name.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'no PNG'
width, height = struct.unpack('>II', data[16:24])
assert 300 <= width <= 1366 and 200 <= height <= 768, f'{width}x{height} is no window on the screen'
# A blank picture compresses to almost nothing.
assert len(data) > 8000, f'{len(data)} bytes: blank'
print(f'{sys.argv[1]}: {width}x{height}')
PY
done
