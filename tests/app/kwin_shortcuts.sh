#!/usr/bin/env bash
# The shortcuts in KDE Plasma on Wayland, registered through the desktop portal: with a native
# Wayland terminal focused, each combination pressed on KWin's seat runs its action once, and
# its letter never reaches the terminal; nothing is grabbed on XWayland meanwhile.
#   kwin_shortcuts.sh PATH_TO_TESSALY PATH_TO_KWIN_KEYS PATH_TO_X11_GRAB_PROBE
#   (run inside scripts/with-kwin --wayland --portal)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
keys="$2" probe="$3"
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh" "$1"
[ -n "${WAYLAND_DISPLAY:-}" ] || { echo "FAIL: not in a Wayland session" >&2; exit 1; }
mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"

# A native terminal whose shell records every byte typed into it.
typed="$work/typed"
cat >"$work/record" <<EOS
#!/bin/sh
stty raw -echo
exec cat >"$typed"
EOS
chmod +x "$work/record"
weston-terminal --shell="$work/record" >"$work/terminal.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -e "$typed" ] && break; sleep 0.05; done
sleep 0.5
"$keys" x
for _ in $(seq 100); do [ -s "$typed" ] && break; sleep 0.05; done
check "the terminal has the keyboard (it got: $(cat "$typed" 2>/dev/null))" [ "$(cat "$typed" 2>/dev/null)" = x ]

# Our own windows through XWayland, whatever the toolkit would choose on its own.
export QT_QPA_PLATFORM=xcb TESSALY_DEBUG=1 # the keys as the program lists them, on stderr
start
components() {
    dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel \
        org.kde.KGlobalAccel.allComponents 2>/dev/null
}
registered() { for _ in $(seq 200); do components | grep -q '/component/tessaly"' && return 0; sleep 0.05; done; return 1; }
check "the shortcuts are registered with the desktop" registered
sleep 0.5
held=$("$probe" e w g t k)
check "nothing is grabbed on XWayland (held: $(echo $held))" [ -z "$held" ]

"$keys" logo+alt+w
sleep 0.5
out=$("$tessaly" hide)
check "Meta+Alt+W hid the widgets once (then 'hide' says: $out)" [ "$out" = "Widgets shown." ]
"$keys" logo+alt+e
sleep 0.5
out=$("$tessaly" edit)
check "Meta+Alt+E entered edit mode once (then 'edit' says: $out)" [ "$out" = "Edit mode off." ]
"$keys" logo+alt+g
studio() { for _ in $(seq 100); do [ "$(xdotool search --onlyvisible --name 'Tessaly Studio' 2>/dev/null | wc -l)" -eq 1 ] && return 0; sleep 0.05; done; return 1; }
check "Meta+Alt+G opened Studio" studio
xdotool search --onlyvisible --name 'Tessaly Studio' windowclose 2>/dev/null
"$keys" logo+alt+t
sleep 0.5
# Plasma gives Meta+Alt+K to its keyboard layout switcher, so the desktop leaves ours without
# keys; the user binds another in the desktop's settings (here through the same service those
# settings use), and that one works.
dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel \
    org.kde.KGlobalAccel.setForeignShortcut \
    "array:string:tessaly,keyboard,tessaly,Keyboard to the widgets" \
    "array:int32:$((0x10000000 | 0x08000000 | 0x4a))" >/dev/null # Meta+Alt+J
sleep 1
listed() { for _ in $(seq 100); do grep -q -- "$1" "$work/err.log" && return 0; sleep 0.05; done; return 1; }
check "the keys the desktop reports are those listed" listed "hide=Meta+Alt+W"
check "and the rebound keys are listed once changed" listed "keyboard=Meta+Alt+J"
"$keys" logo+alt+j
ours() { # one of our panels has the X keyboard focus
    local w
    for _ in $(seq 100); do
        w=$(xdotool getwindowfocus 2>/dev/null)
        xprop -id "$w" WM_CLASS 2>/dev/null | grep -qi tessaly && return 0
        sleep 0.05
    done
    return 1
}
check "the rebound Meta+Alt+J gave the keyboard to a widget" ours
sleep 0.5
check "no letter of a shortcut reached the terminal (it got: $(cat "$typed"))" [ "$(cat "$typed")" = x ]
check "no word of keys that need an X11 window" bash -c "! grep -q 'offers programs no shortcuts' '$work/err.log'"

"$tessaly" quit >/dev/null; wait "$pid"
finish "all KWin shortcut checks passed"
