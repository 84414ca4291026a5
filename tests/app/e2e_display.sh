#!/usr/bin/env bash
# The real program told its display with -display alone ($DISPLAY unset): it starts, shows its
# panels, and its desktop double-click watcher works on that display too.
#   e2e_display.sh PATH_TO_TESSALY      (run inside scripts/with-desktop)
set -uo pipefail
tessaly="$1"
display="$DISPLAY"
work=$(mktemp -d /tmp/tessaly-e2e.XXXXXX)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
unset TESSALY_TEST_MODE QT_QPA_PLATFORM DISPLAY
export TESSALY_HOME="$work/data/tessaly"
pid=""
cleanup() { [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
x() { DISPLAY="$display" "$@"; }
# Panels stand below ordinary windows; count the managed windows that do.
panels() {
    local n=0
    for w in $(x xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
        x xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_BELOW && n=$((n + 1))
    done
    echo "$n"
}
wait_panels() { # wait_panels COUNT
    for _ in $(seq 200); do
        [ "$(panels)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

"$tessaly" -display "$display" >"$work/out.log" 2>"$work/err.log" &
pid=$!
wait_panels 6 || fail "six panels on $display: $(panels) ($(cat "$work/err.log"))"
# Bare wallpaper in the default layout, away from the panels and from Studio's Welcome page.
x xdotool mousemove 1000 1010
x xdotool mousemove --sync 1000 1000
x xdotool click --repeat 2 --delay 60 1
wait_panels 0 || fail "a double-click on the wallpaper hides the panels: $(panels) left"
kill -TERM "$pid"
wait "$pid" || fail "exit status after SIGTERM"
pid=""
echo "e2e_display: ok"
