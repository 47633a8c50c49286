#!/bin/bash
# Builds the Debian package from the build tree and checks what a user's system gets from it: the
# declared dependencies, the files in their XDG places, a valid desktop entry and icon, and a program
# that runs from where the package puts it and finds its manual.
set -euo pipefail
build="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(ls "$scratch"/out/kontura_*_amd64.deb)
fail() { echo "package: $*" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6network6 libqt6dbus6 libqt6printsupport6 libxlsxwriter4 libqt6svg6; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$(dpkg-deb -f "$deb" Package)" == kontura ]] || fail "package name"

dpkg-deb -x "$deb" "$scratch/root"
for f in usr/bin/kontura usr/share/applications/kontura.desktop \
         usr/share/icons/hicolor/scalable/apps/kontura.svg usr/share/kontura/anleitung.htm; do
    [ -f "$scratch/root/$f" ] || fail "missing $f"
done
desktop-file-validate "$scratch/root/usr/share/applications/kontura.desktop" || fail "desktop entry invalid"
grep -qx 'Categories=Office;ContactManagement;Qt;' "$scratch/root/usr/share/applications/kontura.desktop" ||
    fail "categories"
/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as e; r = e.parse(sys.argv[1]).getroot(); sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg")' \
    "$scratch/root/usr/share/icons/hicolor/scalable/apps/kontura.svg" || fail "icon is no SVG"

# The packaged program runs and works on a data folder of its own.
kontura="$scratch/root/usr/bin/kontura"
"$kontura" --version | grep -q '^Kontura ' || fail "--version"
mkdir -p "$scratch/data"
printf 'Berg|Anna|Hauptstr. 1|10115|Berlin|||||||||1971-03-12||||||||||||||||\r\n' >"$scratch/data/daten.kx"
"$kontura" export html --data-dir "$scratch/data" --out "$scratch/liste.htm" >/dev/null || fail "export"
grep -q 'Berg' "$scratch/liste.htm" || fail "export content"
echo "package ok: $(basename "$deb"), Depends: $depends"
