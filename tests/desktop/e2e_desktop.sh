#!/usr/bin/env bash
# End to end: the real program on a virtual desktop with a real window manager (run inside
# scripts/with-desktop). Panels of the first-run layout, their window states and places,
# "tessaly hide", a real pointer drag and resize in edit mode reaching layout.json, and a
# double-click on the bare desktop.
#   e2e_desktop.sh TESSALY_EXECUTABLE
set -euo pipefail

tessaly="${1:-}"
if [ -z "$tessaly" ] || [ ! -x "$tessaly" ]; then
    echo "FAIL: no tessaly executable at '$tessaly'" >&2
    exit 1
fi

home=$(mktemp -d)
export TESSALY_HOME="$home"
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }
# Runs a condition every 50 ms for up to 5 s.
eventually() {
    for _ in $(seq 100); do
        if eval "$1"; then return 0; fi
        sleep 0.05
    done
    return 1
}
# Panels only: a first launch also opens Studio at its Welcome page.
clients() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ','); do
        [ "$(title_of "$w")" = "Tessaly Studio" ] || echo "$w"
    done
}
client_count() { clients | wc -w; }
title_of() { xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p'; }
window_titled() {
    local w
    for w in $(clients); do
        if [ "$(title_of "$w")" = "$1" ]; then echo "$w"; return 0; fi
    done
    return 1
}
geometry_of() { # x y w h, top-left origin
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
widget_frame() { # x y w h of the widget titled $1 (bottom-left origin), from the program
    "$tessaly" widgets | jq -r --arg kind "$1" --argjson nth "${2:-0}" \
        '[.[] | select(.kind == $kind)][$nth].frame | "\(.x) \(.y) \(.w) \(.h)"'
}
saved_frame() {
    jq -r --arg kind "$1" --argjson nth "${2:-0}" \
        '.profiles[0].widgets | [.[] | select(.kind == $kind)][$nth].frame | "\(.x) \(.y) \(.w) \(.h)"' \
        "$home/layout.json" 2>/dev/null
}
move_pointer() { # leaves the spot first: --sync waits for a change
    xdotool mousemove $(($1 + 1)) $(($2 + 1))
    xdotool mousemove --sync "$1" "$2"
}
drag() { # from x y to x y, through the middle
    move_pointer "$1" "$2"
    xdotool mousedown 1
    xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
    xdotool mousemove "$3" "$4"
    xdotool mouseup 1
}

screen_height=$(xwininfo -root | awk '/Height:/ {print $NF}')

"$tessaly" &
pid=$!
eventually '[ "$(client_count)" -eq 6 ]' || fail "six panels are not mapped (found $(client_count))"
pass "six panels mapped"

sticky_supported=no
xprop -root _NET_SUPPORTED | grep -q '_NET_WM_STATE_STICKY' && sticky_supported=yes
widgets=$("$tessaly" widgets)
for i in $(seq 0 5); do
    kind=$(jq -r ".[$i].kind" <<<"$widgets")
    title=$(jq -r ".[$i] | .config.title //
        ({\"clock\": \"Clock\", \"calendar\": \"Calendar\", \"systemStats\": \"System Stats\"}[.kind])" \
        <<<"$widgets")
    w=$(window_titled "$title") || fail "no window titled \"$title\""
    read -r x y fw fh < <(jq -r ".[$i].frame | \"\(.x) \(.y) \(.w) \(.h)\"" <<<"$widgets")
    expected="$x $((screen_height - y - fh)) $fw $fh"
    actual=$(geometry_of "$w")
    [ "$actual" = "$expected" ] || fail "$title at $actual, expected $expected"
    states=$(xprop -id "$w" _NET_WM_STATE)
    for s in BELOW SKIP_TASKBAR SKIP_PAGER; do
        grep -q "_NET_WM_STATE_$s" <<<"$states" || fail "$title lacks $s: $states"
    done
    if [ $sticky_supported = yes ]; then
        grep -q _NET_WM_STATE_STICKY <<<"$states" || fail "$title lacks STICKY: $states"
    fi
    grep -q ABOVE <<<"$states" && fail "$title is above ordinary windows"
    desktop=$(xprop -id "$w" _NET_WM_DESKTOP | awk '{print $NF}')
    [ "$desktop" = 4294967295 ] || fail "$title is on workspace $desktop, not on all"
done
pass "each panel in place, below ordinary windows, on every workspace, not in taskbar or pager (sticky state supported by the window manager: $sticky_supported)"

"$tessaly" hide >/dev/null
eventually '[ "$(client_count)" -eq 0 ]' || fail "hide left $(client_count) panels mapped"
"$tessaly" hide >/dev/null
eventually '[ "$(client_count)" -eq 6 ]' || fail "hide again brought back $(client_count) panels"
pass "hide unmaps every panel and brings them back"

# Edit mode: drag the calendar 503 points left and 150 down. (1127, 520) snaps to the grid at
# (1130, 520); no magnet is within 8 points.
"$tessaly" edit >/dev/null
read -r cx cy cw ch < <(widget_frame calendar)
[ "$cx $cy $cw $ch" = "1630 670 260 230" ] || fail "calendar starts at $cx $cy $cw $ch"
from_x=$((cx + cw / 2)); from_y=$((screen_height - cy - ch / 2))
drag $from_x $from_y $((from_x - 503)) $((from_y + 150))
eventually '[ "$(widget_frame calendar)" = "1130 520 260 230" ]' ||
    fail "calendar dragged to $(widget_frame calendar)"
eventually '[ "$(saved_frame calendar)" = "1130 520 260 230" ]' ||
    fail "layout.json holds $(saved_frame calendar)"
pass "a pointer drag snaps to the grid and reaches layout.json"

# The resize grip of the clock (the edit overlay's, centred 21 points in from the bottom-right
# corner), far up and left: it stops at the clock's minimum, 120 by 90.
read -r kx ky kw kh < <(widget_frame clock)
grip_x=$((kx + kw - 21)); grip_y=$((screen_height - ky - 21))
drag $grip_x $grip_y $((grip_x - 300)) $((grip_y - 200))
eventually '[ "$(widget_frame clock)" = "1630 960 120 90" ]' ||
    fail "clock resized to $(widget_frame clock)"
pass "a resize stops at the kind's minimum"
"$tessaly" edit >/dev/null

# A double-click on the bare desktop hides everything (no desktop-icon host here). Below
# Studio, which the first run opens in the middle of the screen.
move_pointer 700 1000
xdotool click --repeat 2 --delay 60 1
eventually '[ "$(client_count)" -eq 0 ]' || fail "a double-click on the desktop left panels"
sleep 0.5 # a new double-click, not the third click of the last
move_pointer 701 1000
xdotool click --repeat 2 --delay 60 1
eventually '[ "$(client_count)" -eq 6 ]' || fail "a second double-click did not bring them back"
pass "a double-click on the bare desktop toggles hide all"

"$tessaly" quit >/dev/null
wait "$pid" || fail "the program exited with $?"
pid=
[ "$(saved_frame clock)" = "1630 960 120 90" ] || fail "layout.json after quit: $(saved_frame clock)"
pass "quit keeps the layout"
