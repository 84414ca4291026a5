#!/usr/bin/env bash
# The real program in a headless GNOME Shell session (run inside scripts/with-gnome, with the
# Desktop Icons NG extension enabled), started with QT_QPA_PLATFORM=wayland in its environment:
# the first-run panels are X11 windows on XWayland at their widgets' frames, below an ordinary
# window and on every workspace; the extension's icons are off while the program runs (zones
# take over) and back when it quits.
#   e2e_gnome.sh PROGRAM
set -uo pipefail
source "$(cd "$(dirname "$0")" && pwd)/e2e_common.sh" "$1"
[ "${XDG_CURRENT_DESKTOP:-}" = GNOME ] || { echo "FAIL: not inside a GNOME session" >&2; exit 1; }
ding=ding@rastersoft.com
wait_for() { # SECONDS COMMAND...: true once the command succeeds within the time
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do [ $SECONDS -ge $deadline ] && return 1; sleep 0.2; done
}
ding_enabled() { gnome-extensions list --enabled | grep -qx "$ding"; }
ding_runs() { pgrep -f "extensions/$ding/ding.js" >/dev/null; }
ding_on() { ding_enabled && ding_runs; }
ding_off() { ! ding_enabled && ! ding_runs; }

# Panels: X11 client windows of class tessaly, Studio aside, bottom to top.
panels() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ','); do
        xprop -id "$id" WM_CLASS | grep -q '"tessaly"' || continue
        xprop -id "$id" _NET_WM_NAME | grep -q '"Tessaly Studio"' && continue
        echo "$id"
    done
}
six_panels() { [ "$(panels | wc -l)" -eq 6 ]; }
# Each panel's visible frame in X11 coordinates (less its shadow margin), sorted.
panel_frames() {
    local id m
    for id in $(panels); do
        m=$(xprop -id "$id" _GTK_FRAME_EXTENTS | sed -n 's/.*= \([0-9]*\),.*/\1/p')
        xwininfo -id "$id" | awk -v m="${m:-0}" '
            /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
            /Width:/ {w=$2} /Height:/ {h=$2} END {print x + m, y + m, w - 2 * m, h - 2 * m}'
    done | sort
}
# The widgets' frames (origin bottom left, y up) flipped to X11's, sorted.
widget_frames() {
    local height
    height=$(xwininfo -root | awk '/Height:/ {print $2}')
    "$tessaly" widgets | jq -r --argjson H "$height" \
        '.[] | "\(.frame.x) \($H - .frame.y - .frame.h) \(.frame.w) \(.frame.h)"' | sort
}
frames_match() { [ "$(panel_frames)" = "$(widget_frames)" ]; }

check "the extension's icons are on at first" wait_for 30 ding_on

export QT_QPA_PLATFORM=wayland
start || exit 1
unset QT_QPA_PLATFORM
check "the first-run layout's six panels are X11 windows" wait_for 20 six_panels
check "each panel is at its widget's frame" wait_for 10 frames_match
check "the override is said once" test "$(grep -c 'QT_QPA_PLATFORM=wayland is not used' "$work/err.log")" -eq 1
# GNOME 43 offers no global-shortcuts portal: the keys work only while an X11 window has focus.
check "the shortcuts' limit is said once" \
    test "$(grep -c 'offers programs no shortcuts of their own' "$work/err.log")" -eq 1
for id in $(panels); do
    check "panel $id is on every workspace" bash -c \
        "xprop -id $id _NET_WM_DESKTOP | grep -q '= 4294967295$'"
done
check "zones took over: the extension's icons are off" wait_for 30 ding_off

# An ordinary X11 window over the widgets' corner: above every panel in the stacking order.
xterm -geometry 120x40+0+0 -T ordinary 2>/dev/null &
terminal=$!
pids+=("$terminal")
ordinary() { xwininfo -name ordinary 2>/dev/null | awk '/Window id:/ {print $4}'; }
check "the ordinary window is mapped" wait_for 10 bash -c "xwininfo -name ordinary >/dev/null 2>&1"
below_ordinary() { # all six panels, and the ordinary window above them, in one reading
    local stack top at id n=0
    stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ',' | tr ' ' '\n' | grep .)
    top=$(grep -n "^$(ordinary | sed 's/^0x0*/0x/')$" <<<"$stack" | cut -d: -f1)
    [ -n "$top" ] || return 1
    for id in $(panels); do
        at=$(grep -n "^$id$" <<<"$stack" | cut -d: -f1)
        [ -n "$at" ] && [ "$at" -lt "$top" ] || return 1
        n=$((n + 1))
    done
    [ "$n" -eq 6 ]
}
check "every panel is below the ordinary window" wait_for 10 below_ordinary
# Shown again (hide all, show all), still below.
"$tessaly" hide >/dev/null && "$tessaly" hide >/dev/null || fail "hide and show"
check "shown again, every panel is below the ordinary window" wait_for 10 below_ordinary
check "shown again, each panel is at its widget's frame" wait_for 10 frames_match
kill "$terminal" 2>/dev/null
wait "$terminal" 2>/dev/null

"$tessaly" quit || fail "quit"
wait "$pid" 2>/dev/null
check "after quit the extension's icons are back" wait_for 30 ding_on
finish "GNOME: X11 panels at their frames, below windows, on every workspace, desktop icons handed over and back"
