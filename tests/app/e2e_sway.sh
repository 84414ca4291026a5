#!/usr/bin/env bash
# The real program in a headless sway session (run inside scripts/with-sway), started as a sway
# user often has it: QT_QPA_PLATFORM=wayland. The panels are X11 windows on XWayland all the
# same, said once on standard error, and a command the program runs sees the user's
# QT_QPA_PLATFORM (none when the user had none). sway tiles X11 windows, or under a floating
# rule centres them, and takes no position from them: only the panels' sizes can be the
# widgets', checked under such a rule (which sway applies at a window's first map only).
#   e2e_sway.sh PROGRAM
set -uo pipefail
source "$(cd "$(dirname "$0")" && pwd)/e2e_common.sh" "$1"
[ -n "${SWAYSOCK:-}" ] || { echo "FAIL: not inside a sway session" >&2; exit 1; }
layout="$TESSALY_HOME/layout.json"
wait_for() { # SECONDS COMMAND...: true once the command succeeds within the time
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do [ $SECONDS -ge $deadline ] && return 1; sleep 0.1; done
}
swaymsg 'for_window [class="tessaly"] floating enable' >/dev/null

# Panels: X11 client windows of class tessaly that carry a shadow margin or none, Studio aside.
panels() { # prints "ID WIDTH HEIGHT TITLE" per panel
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | sed -n 's/.*# //p' | tr -d ','); do
        xprop -id "$id" WM_CLASS | grep -q '"tessaly"' || continue
        local title; title=$(xprop -id "$id" _NET_WM_NAME | sed -n 's/.*= "\(.*\)"$/\1/p')
        [ "$title" = "Tessaly Studio" ] && continue
        xwininfo -id "$id" | awk -v id="$id" -v t="$title" '
            /Width:/ {w=$2} /Height:/ {h=$2} END {print id, w, h, t}'
    done
}
margin_of() { xprop -id "$1" _GTK_FRAME_EXTENTS | sed -n 's/.*= \([0-9]*\),.*/\1/p'; }
# The panels' X11 sizes less their shadow margins, and the widgets' frame sizes, both sorted.
panel_sizes() {
    local id w h title m
    while read -r id w h title; do
        m=$(margin_of "$id")
        echo "$((w - 2 * ${m:-0})) $((h - 2 * ${m:-0}))"
    done < <(panels) | sort
}
widget_sizes() { "$tessaly" widgets | jq -r '.[] | "\(.frame.w) \(.frame.h)"' | sort; }
sizes_match() { [ "$(panel_sizes)" = "$(widget_sizes)" ] && [ "$(panel_sizes | wc -l)" -eq 6 ]; }

export QT_QPA_PLATFORM=wayland
start || exit 1
unset QT_QPA_PLATFORM
six_panels() { [ "$(panels | wc -l)" -eq 6 ]; }
check "the first-run layout's six panels are X11 windows" wait_for 20 six_panels
check "each panel is its widget's size" wait_for 10 sizes_match
check "no Wayland-native window of ours" bash -c \
    "! swaymsg -t get_tree | jq -e '.. | objects | select(.shell? == \"xdg_shell\")' >/dev/null"
check "the override is said once" test "$(grep -c 'QT_QPA_PLATFORM=wayland is not used' "$work/err.log")" -eq 1

# A command the program runs sees the user's environment.
"$tessaly" add script >/dev/null || fail "adding a script widget"
"$tessaly" quit || fail "quit"
wait "$pid" 2>/dev/null
command="env > '$work/child-env.txt'"
jq --arg c "$command" '(.profiles[].widgets[] | select(.kind == "script") | .config) |=
    (.command = $c | .approvedCommand = $c)' "$layout" >"$work/layout.json" && mv "$work/layout.json" "$layout"
export QT_QPA_PLATFORM=wayland
start || exit 1
unset QT_QPA_PLATFORM
check "the script ran" wait_for 20 test -s "$work/child-env.txt"
check "a command sees QT_QPA_PLATFORM=wayland" grep -qx 'QT_QPA_PLATFORM=wayland' "$work/child-env.txt"
"$tessaly" quit || fail "quit"
wait "$pid" 2>/dev/null
rm -f "$work/child-env.txt"
start || exit 1
check "the script ran again" wait_for 20 test -s "$work/child-env.txt"
check "without one of the user's, a command sees no QT_QPA_PLATFORM" \
    bash -c "! grep -q '^QT_QPA_PLATFORM=' '$work/child-env.txt'"
check "no override said without a wayland value" bash -c "! grep -q 'is not used' '$work/err.log'"
"$tessaly" quit || fail "quit"
wait "$pid" 2>/dev/null
finish "sway: X11 panels whatever QT_QPA_PLATFORM says, widget sizes, the user's environment for commands"
