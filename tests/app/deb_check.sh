#!/usr/bin/env bash
# By hand, as root, on a Debian 12 machine where Tessaly is not installed: installs the package
# with apt-get, checks that it pulled what the program needs, starts the program from its menu
# entry's Exec on a private virtual desktop (web plugin and page helper included), then purges
# the package and checks that none of its files is left.
#   tests/app/deb_check.sh [PATH_TO_DEB]     (default: what scripts/package built)
# The packages apt pulled in are listed, and removed again at the end.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
app_id=io.tessaly.Tessaly
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step() { echo "== $*"; }

# The part that runs on the virtual desktop: the menu entry's command line, then the checks.
if [ "${1:-}" = --from-entry ]; then
    shift
    entry=("$@")
    tessaly=$(command -v "${entry[0]}") || { echo "FAIL: ${entry[0]} is not on PATH" >&2; exit 1; }
    export TESSALY_HOME="$HOME/tessaly-data"
    "${entry[@]}" >"$HOME/out.log" 2>"$HOME/err.log" &
    pid=$!
    trap 'kill -KILL "$pid" 2>/dev/null' EXIT
    answered=0
    for _ in $(seq 600); do
        "$tessaly" widgets >/dev/null 2>&1 && { answered=1; break; }
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ "$answered" = 1 ] || { echo "FAIL: the program did not answer: $(cat "$HOME/err.log")" >&2; exit 1; }
    echo "started: $(readlink "/proc/$pid/exe"), answering 'tessaly widgets'"

    # Its windows carry the class the menu entry names, so launchers match them.
    want_class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$app_id.desktop")
    classes=""
    for _ in $(seq 100); do
        classes=""
        for w in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
            [ "$(xprop -id "$w" _NET_WM_PID | grep -o '[0-9]*$')" = "$pid" ] || continue
            classes+="$(xprop -id "$w" WM_CLASS | sed 's/.*= //')"$'\n'
        done
        [ -n "$classes" ] && break
        sleep 0.1
    done
    [ -n "$classes" ] || fail "no window of the program is managed"
    while read -r class; do
        [ -z "$class" ] && continue
        [ "$class" = "\"$want_class\", \"$want_class\"" ] ||
            fail "a window's WM_CLASS is $class, the menu entry says $want_class"
    done <<<"$classes"
    echo "windows: $(grep -c . <<<"$classes"), WM_CLASS $(head -1 <<<"$classes")"

    # A web widget loads the installed plugin and starts the installed page helper.
    "$tessaly" add web >/dev/null || fail "tessaly add web failed"
    plugin="" helper=""
    for _ in $(seq 600); do
        plugin=$(grep -o '/usr/lib/[^ ]*/tessaly/tessaly-web.so' "/proc/$pid/maps" | head -1)
        helper=$(ps -o args= --ppid "$pid" | grep -o '^[^ ]*QtWebEngineProcess' | head -1)
        [ -n "$plugin" ] && [ -n "$helper" ] && break
        sleep 0.1
    done
    [ -n "$plugin" ] && echo "web plugin mapped: $plugin" || fail "the web plugin was not loaded"
    [ -n "$helper" ] && echo "page helper running: $helper" || fail "no page helper process"

    "$tessaly" quit || fail "tessaly quit failed"
    wait "$pid"
    code=$?
    trap - EXIT
    [ "$code" = 0 ] || fail "the program exited with $code after quit"
    echo "quit: exit status $code"
    exit $((failures > 0))
fi

[ "$(id -u)" = 0 ] || { echo "deb_check: run as root (it installs and removes a package)" >&2; exit 2; }
deb="${1:-}"
if [ -z "$deb" ]; then
    deb=$(ls -t "$source_root"/build-package/packages/tessaly_*.deb 2>/dev/null | head -1)
fi
[ -f "$deb" ] || { echo "deb_check: no package (run scripts/package first)" >&2; exit 2; }
deb=$(realpath "$deb")
if dpkg-query -W -f='${Status}' tessaly 2>/dev/null | grep -q "ok installed"; then
    echo "deb_check: tessaly is installed already; remove it first" >&2
    exit 2
fi
work=$(mktemp -d /tmp/tessaly-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
export DEBIAN_FRONTEND=noninteractive

step "apt-get install -s against an empty package status"
# The same archive, an empty package status: apt must find every dependency in it.
: >"$work/empty-status"
if apt-get -s -o Dir::State::status="$work/empty-status" -o Debug::NoLocking=1 install "$deb" \
    >"$work/fresh.log" 2>&1; then
    echo "resolves: $(grep -c '^Inst ' "$work/fresh.log") packages would be installed, tessaly among them"
    grep -q '^Inst tessaly ' "$work/fresh.log" || fail "the simulation does not install tessaly"
else
    tail -20 "$work/fresh.log" >&2
    fail "apt cannot install the package on an empty system"
fi

step "apt-get install -y $deb"
dpkg-query -W -f='${Package}\n' | sort >"$work/before"
if ! apt-get install -y "$deb" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: apt-get install failed" >&2
    exit 1
fi
dpkg-query -W -f='${Package}\n' | sort >"$work/after"
pulled=$(comm -13 "$work/before" "$work/after" | grep -vx tessaly)
echo "pulled in $(grep -c . <<<"$pulled") package(s): $(tr '\n' ' ' <<<"$pulled")"
dpkg -s tessaly | grep -E '^(Status|Version|Installed-Size|Depends|Recommends):'
dpkg -s tessaly | grep -q '^Status: install ok installed' || fail "tessaly is not installed"
dpkg -L tessaly | sort >"$work/files"

step "libraries of the installed program and plugin"
# Every package apt must install with tessaly, following Depends and Pre-Depends only.
apt-cache depends --recurse --important tessaly | grep -v '^ ' | tr -d '<>' | sed 's/:.*//' |
    sort -u >"$work/closure"
# Sets $owner to the package that holds a file (asked once per file: dpkg-query is slow).
declare -A owners
find_owner() {
    local path
    owner="${owners[$1]:-}"
    [ -n "$owner" ] && return 0
    for path in "$1" "$(realpath "$1")" "${1#/usr}" "/usr$1"; do
        owner=$(dpkg-query -S "$path" 2>/dev/null | head -1 | sed 's/:.*//; s/, .*//')
        [ -n "$owner" ] && { owners[$1]=$owner; return 0; }
    done
    return 1
}
elves=0
while read -r file; do
    [ -f "$file" ] && [ "$(head -c4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    elves=$((elves + 1))
    ldd "$file" >"$work/ldd" 2>&1
    grep -q 'not found' "$work/ldd" && fail "$file: $(grep 'not found' "$work/ldd")"
    for lib in $(grep -o '=> /[^ ]*' "$work/ldd" | cut -c4-); do
        find_owner "$lib" || { fail "$file: no package owns $lib"; continue; }
        grep -qx "$owner" "$work/closure" || fail "$file needs $lib of $owner, which tessaly does not depend on"
    done
done <"$work/files"
[ "$elves" -ge 1 ] || fail "no programs or libraries in the package"
echo "$elves ELF file(s): every library resolves, from a package in the Depends closure"
# What the program loads without linking it.
for runtime in /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so \
    /usr/lib/qt6/libexec/QtWebEngineProcess \
    /usr/lib/x86_64-linux-gnu/qt6/plugins/imageformats/libqwebp.so \
    /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf; do
    find_owner "$runtime" || { fail "nothing installed $runtime"; continue; }
    grep -qx "$owner" "$work/closure" && echo "run-time need $runtime: $owner (depended on)" ||
        fail "$runtime comes from $owner, which tessaly does not depend on"
done

page=$(man -w tessaly 2>/dev/null) && echo "man tessaly: $page" || fail "man tessaly finds no page"

step "start from the menu entry"
desktop="/usr/share/applications/$app_id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -1)
# Field codes stand for files or URLs handed over; a plain start hands none.
read -r -a entry <<<"$(sed 's/ %[fFuUick]//g' <<<"$exec_line")"
echo "Exec=$exec_line -> ${entry[*]}"
"$source_root/scripts/with-desktop" "$0" --from-entry "${entry[@]}" || fail "starting from the menu entry"

step "apt-get remove --purge -y tessaly"
apt-get remove --purge -y tessaly >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; fail "apt-get remove failed"; }
dpkg-query -W -f='${Status}' tessaly 2>/dev/null | grep -q "ok installed" && fail "tessaly is still installed"
left=0
while read -r path; do
    [ "$path" = /. ] && continue
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        # A folder may stay while another package holds it, or while it holds files of others
        # (each file of ours is checked on its own).
        dpkg-query -S "$path" >/dev/null 2>&1 && continue
        if [ -z "$(ls -A "$path")" ]; then
            fail "empty folder left behind: $path"
            left=$((left + 1))
        else
            echo "note: $path stays, holding files of no package: $(ls -A "$path" | tr '\n' ' ')"
        fi
    elif [ -e "$path" ] || [ -L "$path" ]; then
        fail "file left behind: $path"
        left=$((left + 1))
    fi
done <"$work/files"
echo "$(grep -c . "$work/files") path(s) were the package's; $left left behind"
# The machine goes back to what it had: what apt pulled in for tessaly goes too.
if [ -n "$pulled" ]; then
    mapfile -t extra <<<"$pulled"
    apt-get remove --purge -y "${extra[@]}" >"$work/remove-pulled.log" 2>&1 &&
        echo "removed again what was pulled in: ${extra[*]}" ||
        echo "note: could not remove ${extra[*]} again (see apt-get)" >&2
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the package installs, runs from its menu entry and leaves nothing behind"
