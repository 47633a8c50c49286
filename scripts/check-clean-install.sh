#!/usr/bin/env bash
# Installs a package made by scripts/package.sh into a fresh, minimal Debian 12 (debootstrap into a
# folder of its own, run as root) and checks that apt resolves its dependencies and that the program
# starts there: the terminal commands, and the window from the desktop entry's command line on the
# display in $DISPLAY when one is given. Downloads a few hundred MB from the Debian mirror.
#   scripts/check-clean-install.sh build-release/kontura_2.1_amd64.deb [FOLDER]
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/tmp/kontura-clean-bookworm}
[ "$(id -u)" -eq 0 ] || { echo "run as root (debootstrap and chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null ||
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null

if [ ! -x "$root/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$root.log" 2>&1 ||
        { tail -20 "$root.log" >&2; exit 1; }
fi
mounted=()
cleanup() { for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done; }
trap cleanup EXIT
for fs in proc sys dev dev/pts; do
    mount --bind "/$fs" "$root/$fs"; mounted+=("$root/$fs")
done
if [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"; mounted+=("$root/tmp/.X11-unix")
fi

cp "$deb" "$root/tmp/"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "/tmp/$(basename "$deb")" >/dev/null
chroot "$root" dpkg -s kontura | grep -E '^(Status|Version):'
chroot "$root" kontura --version
mkdir -p "$root/root/daten"
printf 'Berg|Anna|Hauptstr. 1|10115|Berlin|||||||||%s||||||||||||||||\r\n' "$(date -d '+2 days' +1971-%m-%d)" \
    >"$root/root/daten/daten.kx"
chroot "$root" kontura check --data-dir /root/daten || true
[ -f "$root/usr/share/kontura/anleitung.htm" ] && echo "manual: /usr/share/kontura/anleitung.htm"

if [ -n "${DISPLAY:-}" ]; then
    exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/kontura.desktop" | head -1)
    echo "starting the desktop entry's command: $exec_line --data-dir /root/daten"
    chroot "$root" env DISPLAY="$DISPLAY" HOME=/root timeout 15 $exec_line --data-dir /root/daten &
    sleep 8
    import -window root "${SCREENSHOT:-/tmp/kontura-clean-install.png}" && echo "screenshot: ${SCREENSHOT:-/tmp/kontura-clean-install.png}"
    wait || true
fi
echo "clean install ok"
