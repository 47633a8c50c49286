#!/usr/bin/env bash
# Installs the Debian packages Kontura needs; packages already there are left alone.
#   scripts/install-deps.sh run    what building and running the program need
#   scripts/install-deps.sh package  that, and what making the Debian package needs
#   scripts/install-deps.sh test   that, and what the tests, benchmarks and fuzz targets need
# Each package is named for what asks for it, so nothing rests on what a machine happens to have.
set -euo pipefail
what=${1:-test}

run_packages=(
  # the compiler and the build (CMakeLists.txt: cmake_minimum_required 3.25, -G Ninja, pkg_check_modules)
  g++ cmake ninja-build pkgconf
  # find_package(Qt6 Core Gui Widgets Network PrintSupport DBus), and moc for AUTOMOC
  qt6-base-dev qt6-base-dev-tools
  # pkg_check_modules(xlsxwriter): its .pc file links -lxlsxwriter -lz
  libxlsxwriter-dev zlib1g-dev
  # at run time: the X11/Wayland platform plugins, Qt's German texts, xdg-open for files and links
  qt6-qpa-plugins qt6-wayland qt6-translations-l10n xdg-utils
  # the SVG button pictures and program icon (data/icons, data/kontura.svg): Qt's SVG icon and image plugins
  libqt6svg6
)

package_packages=(
  # cpack's DEB generator: dpkg-shlibdeps for the library dependencies, file to find what to strip
  dpkg-dev file
)

test_packages=(
  # tests/CMakeLists.txt find_package(GTest), find_package(Qt6 Test) comes with qt6-base-dev;
  # bench/CMakeLists.txt find_package(benchmark)
  libgtest-dev libbenchmark-dev
  # scripts/fuzz.sh: libFuzzer with clang's sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # tests/smoke: the real program on a virtual X display
  xvfb xauth
  # tests/smoke/window-titles.sh: the titles as the X server holds them (xwininfo)
  x11-utils
  # the Python peers the tests start: SMTP server, vCard and iCalendar readers, a CardDAV server
  python3 python3-aiosmtpd python3-vobject radicale python3-icalendar python3-recurring-ical-events
  # the printed PDF read back
  poppler-utils
  # the desktop notification on a private session bus, and gio launching the autostart entry
  dbus libglib2.0-bin
  # tests/smoke/package.sh checks the package's desktop entry
  desktop-file-utils
  # scripts/measure-hostile-files.sh (run by scripts/bench.sh): peak memory from /usr/bin/time;
  # scripts/measure-against-birthday.sh: the classic reminder the check is timed against
  time birthday
)

case "$what" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ...), or install sudo, and start again." >&2
    exit 2
  }
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
