#!/usr/bin/env bash
# Zones in the real program on a virtual desktop, driven by the pointer (xdotool): a file
# dragged from one zone to another is pinned there, and a file dragged out onto another
# program's window (an XDND target of the test's own) arrives as a file:// URI.
#   e2e_zonedrag.sh PATH_TO_TESSALY PATH_TO_DROP_TARGET      (run inside scripts/with-desktop)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../app/e2e_common.sh
. "$here/../../app/e2e_common.sh" "$1"
drop_target="$2"
shots="${TESSALY_E2E_SHOTS:-}"
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null; return 0; }

# The Desktop folder under another name, as user-dirs.dirs sets it.
desk="$HOME/Bureau"
mkdir -p "$desk" "$XDG_CONFIG_HOME"
printf 'XDG_DESKTOP_DIR="$HOME/Bureau"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
printf '%%PDF-1.4\n' >"$desk/report.pdf"
convert -size 64x48 xc:'#3a7bd5' "$desk/photo.png"
head -c 300 /dev/urandom >"$desk/data.bin"
mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"
start || { finish "no instance"; exit 1; }

# The zones' frames in X coordinates (top-left origin; the model's y grows upward from the
# bottom of the 1080-point screen), by title.
frame_of() {
    "$tessaly" widgets | python3 -c '
import json, sys
for w in json.load(sys.stdin):
    if w["kind"] == "zone" and w["config"].get("title") == sys.argv[1]:
        f = w["frame"]
        print(int(f["x"]), int(1080 - f["y"] - f["h"]), int(f["w"]), int(f["h"]))
' "$1"
}
pinned_in() {
    "$tessaly" widgets | python3 -c '
import json, sys
for w in json.load(sys.stdin):
    if w["kind"] == "zone" and w["config"].get("title") == sys.argv[1]:
        print("\n".join(w["config"].get("pinned", [])))
' "$1"
}
# Waits (at most $1 s) until the command after it succeeds.
wait_for() {
    local limit=$(($1 * 10)); shift
    for _ in $(seq "$limit"); do "$@" && return 0; sleep 0.1; done
    return 1
}
# Presses at ($1,$2), moves in small steps to ($3,$4) and releases, as a hand would.
drag() {
    xdotool mousemove "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    for i in $(seq 1 30); do
        xdotool mousemove $(($1 + ($3 - $1) * i / 30)) $(($2 + ($4 - $2) * i / 30))
        sleep 0.03
    done
    sleep 0.4
    xdotool mouseup 1
    sleep 0.3
}

read -r ox oy ow oh < <(frame_of "Other Files")
read -r dx dy dw dh < <(frame_of "Documents")
read -r ix iy iw ih < <(frame_of "Images & Screenshots")
if [ -z "${ox:-}" ] || [ -z "${dx:-}" ] || [ -z "${ix:-}" ]; then
    fail "the first-run zones exist"
    finish "no zones"
    exit 1
fi
# The zones list the folder and draw their tiles.
sleep 2
shot "zones-before"

# Other Files (44-point icons, four 78-point columns) shows data.bin as its first tile;
# dragging it onto the Documents zone's free space pins it there.
drag $((ox + 8 + 39)) $((oy + 39 + 8 + 4 + 22)) $((dx + dw - 40)) $((dy + dh - 30))
has_pin() { pinned_in "Documents" | grep -qx "data.bin"; }
check "data.bin dragged onto Documents is pinned there" wait_for 5 has_pin
check "and pinned nowhere else" [ -z "$(pinned_in "Other Files")" ]
check "the file stays on the Desktop" [ -f "$desk/data.bin" ]
shot "zones-after-pin"

# Dragging photo.png (the Images zone's first tile: 52-point icons, three 102-point columns)
# out onto another program's window delivers its URI.
"$drop_target" "$work/received" 1300 450 400 300 &
pids+=("$!")
shows_target() { xdotool search --name "tessaly drop target" >/dev/null 2>&1; }
check "the drop target shows" wait_for 10 shows_target
sleep 1
drag $((ix + 13 + 51)) $((iy + 39 + 8 + 4 + 26)) 1500 600
check "the drop target received the file" wait_for 5 test -s "$work/received"
expected="file://$desk/photo.png"
first=$(head -n 1 "$work/received" 2>/dev/null | tr -d '\r')
check "as a file:// URI ($first)" [ "$first" = "$expected" ]
check "with the file managers' copy form" grep -qx "copy" "$work/received"
check "and the file was not moved away" [ -f "$desk/photo.png" ]
shot "dropped-out"

"$tessaly" quit >/dev/null
wait "$pid"
finish "all zone drag checks passed"
