#!/usr/bin/env bash
# File drags with panels as layer surfaces in a headless sway session, through the test's own
# virtual pointer: a file dragged from one zone to another is pinned there, a file dragged out
# of a zone onto a native window (a drop target of the test's own, which also reports the
# action and drags a file of its own) arrives there as a file:// URI, copied, and a file that
# window drags onto a zone lands on the Desktop; dropped on a native terminal (foot) the file's path is
# typed there; a file copied in a zone pastes natively as a URI list.
#   e2e_layershell_drag.sh TESSALY POINTER_TOOL DROP_TARGET     (inside scripts/with-sway)
set -uo pipefail
tessaly="${1:-}"
pointer="${2:-}"
target="${3:-}"
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$tessaly" ] && [ -x "$pointer" ] && [ -x "$target" ] \
    || { echo "FAIL: usage: e2e_layershell_drag.sh TESSALY POINTER_TOOL DROP_TARGET" >&2; exit 1; }
work_name=layerdrag
source "$here/lib/sway-session.sh"

# The Desktop folder under another name, as user-dirs.dirs sets it.
desk="$HOME/Bureau"
mkdir -p "$desk" "$XDG_CONFIG_HOME" "$TESSALY_HOME"
printf 'XDG_DESKTOP_DIR="$HOME/Bureau"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
printf '%%PDF-1.4\n' >"$desk/report.pdf"
convert -size 64x48 xc:'#3a7bd5' "$desk/photo.png"
head -c 300 /dev/urandom >"$desk/data.bin"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"

launch

# A zone's frame in top-left coordinates of the output, by title.
frame_of() {
    "$tessaly" widgets | jq -r --arg t "$1" --argjson h "$out_h" \
        '.[] | select(.kind == "zone" and .config.title == $t) | .frame
         | "\(.x | floor) \($h - .y - .h | floor) \(.w | floor) \(.h | floor)"'
}
pinned_in() {
    "$tessaly" widgets | jq -r --arg t "$1" \
        '.[] | select(.kind == "zone" and .config.title == $t) | .config.pinned // [] | .[]'
}
# Presses at ($1,$2), moves in small steps to ($3,$4) and releases, as a hand would.
drag() {
    local steps=()
    for i in $(seq 1 30); do
        steps+=(move $(($1 + ($3 - $1) * i / 30)) $(($2 + ($4 - $2) * i / 30)) sleep 30)
    done
    "$pointer" --extent "$out_w" "$out_h" move "$1" "$2" sleep 300 down sleep 200 "${steps[@]}" \
        sleep 400 up sleep 300
}

read -r ox oy ow oh < <(frame_of "Other Files")
read -r dx dy dw dh < <(frame_of "Documents")
read -r ix iy iw ih < <(frame_of "Images & Screenshots")
if [ -z "${ox:-}" ] || [ -z "${dx:-}" ] || [ -z "${ix:-}" ]; then
    fail "the first-run zones exist"
    exit 1
fi
sleep 2 # the zones list the folder and draw their tiles

# --- zone to zone: Other Files shows data.bin as its first tile; dropped on the Documents
# zone's free space it is pinned there ---
drag $((ox + 8 + 39)) $((oy + 39 + 8 + 4 + 22)) $((dx + dw - 40)) $((dy + dh - 30))
has_pin() { pinned_in "Documents" | grep -qx "data.bin"; }
wait_for 5 has_pin || fail "data.bin dragged onto Documents is not pinned there: '$(pinned_in Documents)'"
[ -z "$(pinned_in "Other Files")" ] || fail "data.bin is also pinned in Other Files"
[ -f "$desk/data.bin" ] || fail "data.bin left the Desktop"
# The drag carried the tile's icon, in the output's scale, its middle under the pointer.
python3 - "$work/wayland.log" "${TESSALY_SWAY_SCALE:-1}" <<'PY' || fail "the drag's icon"
import re, sys
log, scale = open(sys.argv[1]).read().splitlines(), int(sys.argv[2])
start = next((i for i, l in enumerate(log) if ".start_drag(" in l), None)
if start is None:
    sys.exit("no start_drag")
icon = re.search(r"start_drag\(wl_data_source@\d+, wl_surface@\d+, wl_surface@(\d+)", log[start])
if not icon:
    sys.exit(f"no icon surface: {log[start]}")
attach = next((m for l in log[start:] if (m := re.search(rf"wl_surface@{icon[1]}\.attach\(wl_buffer@(\d+), (-?\d+), (-?\d+)\)", l))), None)
if not attach:
    sys.exit("nothing attached to the icon")
made = [m for l in log[:start + 20] if (m := re.search(rf"create_buffer\(new id wl_buffer@{attach[1]}, \d+, (\d+), (\d+),", l))]
w, h = int(made[-1][1]), int(made[-1][2])
print(f"icon buffer {w}x{h} at {attach[2]},{attach[3]}", file=sys.stderr)
ok = w == h and w >= 32 * scale and int(attach[2]) == int(attach[3]) == -(w // scale // 2)
sys.exit(0 if ok else 1)
PY

# --- out to a native window: photo.png, the Images zone's first tile ---
printf 'from elsewhere\n' >"$work/outside.txt"
"$target" "$work/received" "file://$work/outside.txt" 2>"$work/target.log" &
pids+=("$!")
shows() { swaymsg -t get_tree | jq -e '[.. | objects | select(.app_id? == "tessaly-drop-target")] | length > 0' >/dev/null; }
wait_for 10 shows || fail "the drop target does not show"
# Floating in the middle, clear of the zones.
swaymsg '[app_id="tessaly-drop-target"] floating enable, move position center' >/dev/null
sleep 0.5
read -r tx ty < <(swaymsg -t get_tree | jq -r '.. | objects | select(.app_id? == "tessaly-drop-target") | .rect | "\(.x + .width / 2 | floor) \(.y + .height / 2 | floor)"')
drag $((ix + 13 + 51)) $((iy + 39 + 8 + 4 + 26)) "$tx" "$ty"
wait_for 5 test -s "$work/received" || fail "the drop target received nothing"
first=$(head -n 1 "$work/received" 2>/dev/null | tr -d '\r')
[ "$first" = "file://$desk/photo.png" ] || fail "the drop target received '$first'"
grep -qx "action 1" "$work/received" || fail "the drop was not a copy: $(grep action "$work/received")"
[ -f "$desk/photo.png" ] || fail "photo.png left the Desktop"

# --- in from a native window: a file it drags onto the Documents zone lands on the Desktop ---
drag "$tx" "$ty" $((dx + dw - 40)) $((dy + dh - 30))
wait_for 5 test -f "$desk/outside.txt" || fail "a file dropped from a native window is not on the Desktop"
wait_for 5 grep -q "^drag finished" "$work/received" \
    || fail "the native drag did not finish: $(grep "^drag" "$work/received")"

# --- into a native terminal: foot types what it is given; the photo's path arrives ---
kill -KILL "${pids[-1]}" 2>/dev/null
typed="$work/typed"
foot --app-id tessaly-foot sh -c 'stty -icanon -echo; exec cat >"$1"' sh "$typed" \
    2>"$work/foot.log" &
pids+=("$!")
foot_shows() { swaymsg -t get_tree | jq -e '[.. | objects | select(.app_id? == "tessaly-foot")] | length > 0' >/dev/null; }
wait_for 10 foot_shows || fail "foot does not show: $(tail -n 3 "$work/foot.log")"
swaymsg '[app_id="tessaly-foot"] floating enable, resize set 600 300, move position center' >/dev/null
sleep 1
read -r fx fy < <(swaymsg -t get_tree | jq -r '.. | objects | select(.app_id? == "tessaly-foot") | .rect | "\(.x + .width / 2 | floor) \(.y + .height / 2 | floor)"')
drag $((ix + 13 + 51)) $((iy + 39 + 8 + 4 + 26)) "$fx" "$fy"
has_path() { grep -q "$desk/photo.png" "$typed" 2>/dev/null; }
if wait_for 5 has_path; then
    echo "foot was given: $(cat "$typed")"
else
    fail "foot was not given the photo's path: '$(cat "$typed" 2>/dev/null)'"
fi
[ -f "$desk/photo.png" ] || fail "photo.png left the Desktop after the drop on foot"

# --- a file copied in a zone (a click on its tile gives the zone the keyboard, then Ctrl+C)
# pastes in native programs as a URI list ---
"$pointer" --extent "$out_w" "$out_h" move $((ix + 13 + 51)) $((iy + 39 + 8 + 4 + 26)) sleep 100 down up sleep 300
wtype -s 300 -M ctrl c -m ctrl
sleep 0.5
timeout 5 wl-paste --list-types >"$work/types" 2>&1
grep -qx "text/uri-list" "$work/types" || fail "a zone's copy is not offered as a URI list: $(tr '\n' ' ' <"$work/types")"
uris=$(timeout 5 wl-paste --type text/uri-list 2>&1 | tr -d '\r')
[ "$uris" = "file://$desk/photo.png" ] || fail "a zone's copy pastes as '$uris'"
wtype -s 300 -k Escape

# --- the program still answers: the drags ended ---
"$tessaly" widgets >/dev/null 2>&1 || fail "tessaly does not answer after the drags"
"$tessaly" quit >/dev/null 2>&1
[ "$failures" -eq 0 ] && echo "e2e_layershell_drag: all checks passed"
exit "$failures"
