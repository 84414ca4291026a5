#!/usr/bin/env bash
# By hand, as root: the package on a fresh Debian 12. Makes (once) a minimal bookworm tree with
# debootstrap, then inside it, as a chroot:
#   1. apt-get install ./tessaly_*.deb on the untouched minimal system: it must pull everything
#      the program needs; every library of the installed files resolves and --version answers;
#   2. purge, add only what the virtual desktop needs (Xvfb, openbox, D-Bus, xprop, ps), and run
#      tests/app/deb_check.sh there: install, start from the menu entry's Exec (web plugin and
#      page helper included), purge, nothing left behind.
#   tests/app/deb_fresh.sh [PATH_TO_DEB] [ROOT=/var/tmp/tessaly-bookworm]
# The tree is kept for the next run (delete ROOT to start over); the machine itself is not
# changed besides installing debootstrap.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "deb_fresh: run as root" >&2; exit 2; }
deb="${1:-$(ls -t "$source_root"/build-package/packages/tessaly_*.deb 2>/dev/null | head -1)}"
[ -f "$deb" ] || { echo "deb_fresh: no package (run scripts/package first)" >&2; exit 2; }
root="${2:-/var/tmp/tessaly-bookworm}"
export DEBIAN_FRONTEND=noninteractive
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step() { echo "== $*"; }

if [ ! -x "$root/usr/bin/apt-get" ]; then
    step "debootstrap --variant=minbase bookworm $root"
    command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
    debootstrap --variant=minbase bookworm "$root" "${mirror:-http://deb.debian.org/debian}" \
        >/tmp/tessaly-debootstrap.log 2>&1 ||
        { tail -20 /tmp/tessaly-debootstrap.log >&2; echo "deb_fresh: debootstrap failed" >&2; exit 1; }
fi
# The machine's own sources (security updates included) instead of debootstrap's single line.
cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/" 2>/dev/null &&
    rm -f "$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"

mounts=()
bind() { # SOURCE TARGET_IN_ROOT [mount options]
    mkdir -p "$root$2"
    mount --bind "$1" "$root$2" && mounts=("$root$2" "${mounts[@]}")
    [ -n "${3:-}" ] && mount -o "remount,bind,$3" "$root$2"
}
cleanup() { for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null; done; }
trap cleanup EXIT
mount -t proc proc "$root/proc" && mounts=("$root/proc" "${mounts[@]}")
bind /sys /sys ro
bind /dev /dev
bind /dev/pts /dev/pts
bind "$source_root" /src ro
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }
cp "$deb" "$root/tmp/" && pkg="/tmp/$(basename "$deb")"

if in_root dpkg-query -W -f='${Status}' tessaly 2>/dev/null | grep -q "ok installed"; then
    in_root apt-get remove --purge -y tessaly >/dev/null
fi
in_root apt-get update -q >/dev/null || fail "apt-get update in the fresh system"

step "1. apt-get install $pkg on the minimal system"
in_root dpkg-query -W -f='${Package}\n' | sort >/tmp/tessaly-fresh-before
if in_root apt-get install -y -q "$pkg" >/tmp/tessaly-fresh-install.log 2>&1; then
    in_root dpkg-query -W -f='${Package}\n' | sort >/tmp/tessaly-fresh-after
    echo "pulled in $(comm -13 /tmp/tessaly-fresh-before /tmp/tessaly-fresh-after | grep -vxc tessaly) package(s)"
    missing=0
    while read -r file; do
        [ -f "$root$file" ] && [ "$(head -c4 "$root$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
        if in_root ldd "$file" | grep 'not found'; then
            fail "$file has libraries that are not installed"
            missing=1
        fi
    done < <(in_root dpkg -L tessaly)
    [ "$missing" = 0 ] && echo "every library of the installed programs resolves"
    version=$(in_root tessaly --version 2>&1) && echo "tessaly --version: $version" ||
        fail "tessaly --version: $version"
    in_root apt-get remove --purge -y tessaly >/dev/null
    in_root apt-get autoremove --purge -y >/dev/null
else
    tail -30 /tmp/tessaly-fresh-install.log >&2
    fail "apt-get install of the package on the minimal system"
fi

step "2. the full package check on a virtual desktop in the fresh system"
in_root dpkg-query -W -f='${Package}\n' | sort >/tmp/tessaly-fresh-minimal
in_root apt-get install -y -q --no-install-recommends xvfb openbox dbus dbus-x11 x11-utils \
    procps man-db >/dev/null || fail "installing the virtual desktop"
in_root /src/tests/app/deb_check.sh "$pkg" || fail "deb_check.sh in the fresh system"
# Back to the minimal system, so the next run's first step starts from it again.
in_root dpkg-query -W -f='${Package}\n' | sort >/tmp/tessaly-fresh-now
mapfile -t added < <(comm -13 /tmp/tessaly-fresh-minimal /tmp/tessaly-fresh-now)
if [ "${#added[@]}" -gt 0 ]; then
    in_root apt-get remove --purge -y "${added[@]}" >/dev/null &&
        in_root apt-get autoremove --purge -y >/dev/null ||
        echo "note: the virtual desktop's packages stay in $root" >&2
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the package installs on a fresh Debian 12, runs from its menu entry and leaves nothing behind"
