#!/usr/bin/env bash
# The tray icon in a real XEmbed tray (trayer) and the four shortcuts, driven with xdotool
# against the real program: left click opens the popover, Escape closes it, a right click opens
# the menu and the next left click the popover again; Meta+Alt+E/W/G act with Num Lock on too.
#   e2e_tray.sh PATH_TO_TESSALY [SCREENSHOT_FOLDER]     (run inside scripts/with-desktop)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh" "$1"
shots="${2:-}"
command -v trayer >/dev/null || { echo "FAIL: trayer is not installed" >&2; exit 1; }
mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"   # no Welcome of its own

trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false --tint 0x333333 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdotool search --class trayer >/dev/null 2>&1 && break; sleep 0.05; done

"$tessaly" >/dev/null 2>"$work/err.log" &
pid=$!
pids+=("$pid")
for _ in $(seq 400); do "$tessaly" widgets >/dev/null 2>&1 && break; sleep 0.05; done
check "no word of a missing tray when there is one" bash -c "! grep -q 'no system tray' '$work/err.log'"

visible() { xdotool search --onlyvisible --class tessaly 2>/dev/null | wc -l; }
# Waits (at most 5 s) until the number of visible windows of ours is $1.
wait_visible() {
    for _ in $(seq 100); do [ "$(visible)" -eq "$1" ] && return 0; sleep 0.05; done
    return 1
}
icon_at() { # the centre of the tray's icon: trayer lays icons from its left end
    local tray
    for tray in $(xdotool search --class trayer); do
        eval "$(xdotool getwindowgeometry --shell "$tray")"
        [ "$WIDTH" -ge 20 ] && { echo "$((X + 12)) $((Y + 12))"; return; }
    done
}
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png"; }

# The icon appears in the tray once the program has embedded it.
for _ in $(seq 100); do [ -n "$(icon_at)" ] && break; sleep 0.05; done
read -r ix iy < <(icon_at)
[ -n "${ix:-}" ] || { fail "no icon in the tray"; ix=0; iy=0; }
sleep 0.5 # the embedding settles before the first click
panels=$(visible)

xdotool mousemove "$ix" "$iy" click 1
check "a left click opens the popover" wait_visible $((panels + 1))
shot popover-light
xdotool key Escape
check "Escape closes it" wait_visible "$panels"

xdotool mousemove "$ix" "$iy" click 3
check "a right click opens the menu" wait_visible $((panels + 1))
shot menu
xdotool key Escape
check "Escape closes the menu" wait_visible "$panels"
xdotool mousemove "$ix" "$iy" click 1
check "the next left click opens the popover again" wait_visible $((panels + 1))
xdotool key Escape
wait_visible "$panels"

# --- the four shortcuts, with Num Lock on for two of them ---
xdotool key super+alt+e
out=$("$tessaly" edit)
check "Meta+Alt+E entered edit mode (then 'edit' says: $out)" [ "$out" = "Edit mode off." ]
xdotool key Num_Lock
xdotool key super+alt+w
out=$("$tessaly" hide)
check "Meta+Alt+W with Num Lock hid the widgets (then 'hide' says: $out)" [ "$out" = "Widgets shown." ]
xdotool key super+alt+g
xdotool key Num_Lock
check "Meta+Alt+G opened Studio" bash -c "for _ in \$(seq 100); do xdotool search --onlyvisible --name 'Tessaly Studio' >/dev/null 2>&1 && exit 0; sleep 0.05; done; exit 1"

# --- the widgets' keyboard shortcut, from the command line and from its keys ---
xdotool search --onlyvisible --name 'Tessaly Studio' windowclose 2>/dev/null || true
xterm -title keyboard-owner -e sleep 600 &
pids+=($!)
owner=""
for _ in $(seq 200); do owner=$(xdotool search --onlyvisible --name keyboard-owner 2>/dev/null | head -n 1); [ -n "$owner" ] && break; sleep 0.05; done
xdotool windowactivate --sync "$owner" 2>/dev/null
active_is_ours() { # waits (at most 5 s) until one of ours is active and has the keyboard
    local w
    for _ in $(seq 100); do
        w=$(xdotool getactivewindow 2>/dev/null)
        xprop -id "$w" WM_CLASS 2>/dev/null | grep -qi tessaly &&
            [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ] && return 0
        sleep 0.05
    done
    return 1
}
active_is() { for _ in $(seq 100); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0; sleep 0.05; done; return 1; }
out=$("$tessaly" keyboard); rc=$?
check "'keyboard' exits 0 and says so (it said: $out)" [ $rc -eq 0 ] && [ -n "$out" ]
check "'keyboard' gave the keyboard to a widget" active_is_ours
# The first widget is a zone with nothing selected: Escape is not the zone's to keep.
xdotool key Escape
check "Escape gives the terminal the keyboard back" active_is "$owner"
sleep 0.5 # the panel hears that it lost the keyboard
xdotool key super+alt+k
check "Meta+Alt+K gave the keyboard to a widget" active_is_ours
"$tessaly" hide >/dev/null
"$tessaly" keyboard >/dev/null 2>"$work/keyboard.err"; rc=$?
check "with every widget hidden, 'keyboard' fails and says why" [ $rc -eq 1 ] && grep -q "No widget" "$work/keyboard.err"
"$tessaly" hide >/dev/null

"$tessaly" quit >/dev/null; wait "$pid"
finish "all tray checks passed"
