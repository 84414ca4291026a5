#!/usr/bin/env bash
# The shortcuts in a sway session, which offers programs no global shortcuts: the program says so
# once on standard error, naming the commands to bind in sway's own settings, and keeps its X
# grab, so the keys still work while an X11 window has focus.
#   sway_shortcuts.sh PATH_TO_TESSALY      (run inside scripts/with-sway)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh" "$1"
mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"
[ -n "${WAYLAND_DISPLAY:-}" ] || { echo "FAIL: not in a Wayland session" >&2; exit 1; }

notice='offers programs no shortcuts of their own'
start
for _ in $(seq 200); do grep -q "$notice" "$work/err.log" && break; sleep 0.05; done
check "says on standard error that the keys need an X11 window's focus" grep -q "$notice" "$work/err.log"
# Not on PATH here: the command lines name the program by its path.
program=$(readlink -f "$tessaly")
for verb in edit hide studio tidy keyboard; do
    check "names the command line '$program $verb'" grep -qF "  $program $verb " "$work/err.log"
done

# An X11 window has the keyboard: the X grab still brings the keys.
xterm -title keyboard-owner -e sleep 600 &
pids+=($!)
for _ in $(seq 200); do xdotool search --onlyvisible --name keyboard-owner >/dev/null 2>&1 && break; sleep 0.05; done
xdotool key super+alt+w
out=$("$tessaly" hide)
check "Meta+Alt+W hid the widgets (then 'hide' says: $out)" [ "$out" = "Widgets shown." ]
# Switching the shortcuts off and on again says nothing more.
sleep 0.5
check "said once (said $(grep -c "$notice" "$work/err.log") times)" [ "$(grep -c "$notice" "$work/err.log")" -eq 1 ]

"$tessaly" quit >/dev/null; wait "$pid"
finish "all sway shortcut checks passed"
