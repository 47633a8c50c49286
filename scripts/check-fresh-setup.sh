#!/usr/bin/env bash
# Proves the README's two commands on a fresh, minimal Debian 12: makes one with debootstrap (variant
# minbase), clones this repository's committed state into it, and runs ./scripts/run.sh and
# ./scripts/test.sh there, once as root and once as a normal user with sudo, each on a copy of the
# fresh system so neither profits from the other's installs. Reports each command's result and time.
# Run as root; downloads about 1.5 GB from the Debian mirror and takes about half an hour.
#   scripts/check-fresh-setup.sh [root|user|both] [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
who=${1:-both}
work=${2:-/var/tmp/kontura-fresh-setup}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "run as root (debootstrap, chroot and mounts need it)" >&2; exit 2; }
case "$who" in root | user | both) ;; *) echo "usage: $0 [root|user|both] [FOLDER]" >&2; exit 2 ;; esac
command -v debootstrap >/dev/null ||
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null

mkdir -p "$work"
base="$work/base"
if [ ! -x "$base/usr/bin/apt-get" ]; then
    echo "== debootstrap --variant=minbase bookworm (log: $work/debootstrap.log)"
    rm -rf "$base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -20 "$work/debootstrap.log" >&2; exit 1; }
    cat >"$base/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
fi

mounted=()
unmount_all() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
    mounted=()
}
trap unmount_all EXIT

results=()
report() { results+=("$(printf '%-5s %-22s %-28s %5d s' "$1" "$2" "$3" "$4")"); echo "${results[-1]}"; }

# Runs one README command in the fresh system: as root, or as the user anna through a login shell.
in_system() {
    local root=$1 user=$2 command=$3
    if [ "$user" = root ]; then
        chroot "$root" env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            bash -lc "$command"
    else
        chroot "$root" env -i TERM=dumb su - anna -c "$command"
    fi
}

timed() { # label user root command expected-status...
    local label=$1 user=$2 root=$3 command=$4
    shift 4
    local start status=0
    start=$(date +%s)
    in_system "$root" "$user" "cd ~/kontura && $command" >"$work/$user-$label.log" 2>&1 || status=$?
    local elapsed=$(($(date +%s) - start))
    local verdict="failed (status $status)"
    for ok in "$@"; do [ "$status" -eq "$ok" ] && verdict="passed (status $status)"; done
    report "$user" "$label" "$verdict" "$elapsed"
    [[ $verdict == passed* ]]
}

check_as() {
    local user=$1 root="$work/$1"
    echo "== Fresh system for $user: $root"
    rm -rf "$root"
    cp -a "$base" "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # As an installer would: the machine's own name resolves (else sudo complains at every call).
    printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(hostname)" >"$root/etc/hosts"
    for fs in proc sys dev dev/pts dev/shm; do
        mkdir -p "$root/$fs"
        mount --bind "/$fs" "$root/$fs"
        mounted+=("$root/$fs")
    done

    # What the README asks of a minimal system before the clone: git, and sudo for a normal user.
    local admin=(git)
    [ "$user" = user ] && admin+=(sudo)
    chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${admin[@]}" >/dev/null
    if [ "$user" = user ]; then
        chroot "$root" useradd -m -s /bin/bash anna
        echo 'anna ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/anna"
        chmod 440 "$root/etc/sudoers.d/anna"
        user=anna
    fi
    # The clone holds what is committed, as CI's does.
    git clone -q --bare "$repo" "$root/tmp/kontura.git"
    chroot "$root" chown -R "$user:" /tmp/kontura.git
    in_system "$root" "$user" "git clone -q /tmp/kontura.git ~/kontura"

    local ok=0
    # No display here: the program must say so in one line and end with status 2.
    timed "run.sh (no display)" "$user" "$root" "./scripts/run.sh" 2 || ok=1
    if ! grep -q 'grafische Sitzung' "$work/$user-run.sh (no display).log"; then
        echo "   run.sh did not say that a graphical session is needed; its last lines:"
        tail -5 "$work/$user-run.sh (no display).log" | sed 's/^/   /'
        ok=1
    fi
    # Offscreen the window opens and stays until timeout ends it (124).
    timed "run.sh (offscreen)" "$user" "$root" "QT_QPA_PLATFORM=offscreen timeout 20 ./scripts/run.sh" 124 || ok=1
    timed "test.sh" "$user" "$root" "./scripts/test.sh" 0 || ok=1
    tail -3 "$work/$user-test.sh.log" | sed 's/^/   /'
    # The test run leaves the source tree as it found it.
    local left
    left=$(in_system "$root" "$user" "cd ~/kontura && git status --porcelain --ignored | grep -v '^!! build' || true")
    if [ -n "$left" ]; then
        echo "   the test run left files in the source tree:"
        echo "$left" | sed 's/^/   /'
        ok=1
    fi
    unmount_all
    return $ok
}

failed=0
[ "$who" = root ] || [ "$who" = both ] && { check_as root || failed=1; }
[ "$who" = user ] || [ "$who" = both ] && { check_as user || failed=1; }

echo
echo "== Summary (logs in $work)"
printf '%s\n' "${results[@]}"
[ "$failed" -eq 0 ] && echo "fresh setup ok" || echo "fresh setup FAILED"
exit $failed
