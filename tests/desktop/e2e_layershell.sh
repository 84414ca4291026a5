#!/usr/bin/env bash
# Panels as layer surfaces in a headless sway session: the first-run layout's panels are layer
# surfaces at the model's frames taking input inside the frame only (the requests in a
# WAYLAND_DEBUG log, the pixels in a grim screenshot), no panel is a window of sway's tree, a native window covers them, a click gives
# a note the keyboard and wtype's keys land in the document, the clipboard works both ways with
# wl-copy and wl-paste, Escape hands the keyboard back, a clock with seconds damages only what
# changed, the cursor is the theme's arrow over a panel and its I-beam over a note's text, and on
# a scale 2 output the buffers (the cursor's too) are twice the size.
#   e2e_layershell.sh TESSALY POINTER_TOOL     (inside scripts/with-sway; TESSALY_SWAY_SCALE)
set -uo pipefail
tessaly="${1:-}"
pointer="${2:-}"
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$tessaly" ] && [ -x "$pointer" ] || { echo "FAIL: usage: e2e_layershell.sh TESSALY POINTER_TOOL" >&2; exit 1; }
scale="${TESSALY_SWAY_SCALE:-1}"
work_name=layer
source "$here/lib/sway-session.sh"

start() {
    # The cursor theme and size the user chose (the session's default theme is another).
    launch XCURSOR_THEME=Adwaita XCURSOR_SIZE=24
    # Every panel drawn: as many layer surfaces with a buffer as widgets.
    for _ in $(seq 100); do
        n=$("$here/layer_log.py" "$work/wayland.log" | jq -s '[.[] | select(.attached | length > 0)] | length')
        [ "$n" -ge "$("$tessaly" widgets | jq length)" ] && return 0
        sleep 0.1
    done
    fail "not every panel was drawn"
}

# The first-run layout without Studio's Welcome page; the clock shows seconds, so it ticks.
mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"
start
"$tessaly" quit >/dev/null 2>&1
wait "$pid" 2>/dev/null
jq 'walk(if type == "object" and .kind? == "clock" then .config.seconds = true else . end)' \
    "$TESSALY_HOME/layout.json" >"$work/layout.json" && cp "$work/layout.json" "$TESSALY_HOME/layout.json"
start
"$tessaly" widgets >"$work/widgets.json"
"$here/layer_log.py" "$work/wayland.log" >"$work/surfaces.json"
[ "$(jq length "$work/widgets.json")" -eq 6 ] || fail "the first-run layout has $(jq length "$work/widgets.json") widgets"

# --- every widget is a layer surface at its frame: layer bottom, namespace desktop, exclusive
# zone -1, anchored top left with the frame's distance from the output's corner as margins ---
python3 - "$work/widgets.json" "$work/surfaces.json" "$out_h" "$scale" <<'PY' || fail "layer surfaces against the model's frames"
import json, sys
widgets = json.load(open(sys.argv[1]))
surfaces = [json.loads(l) for l in open(sys.argv[2]) if l.strip()]
height, scale = int(sys.argv[3]), int(sys.argv[4])
bad = 0
for w in widgets:
    f = w["frame"]
    top = height - f["y"] - f["h"]
    found = None
    for s in surfaces:
        if not s["size"] or not s["margin"]:
            continue
        sw, sh = s["size"]
        m = (sw - f["w"]) / 2
        if m < 0 or (sh - f["h"]) / 2 != m:
            continue
        if s["margin"][3] + m == f["x"] and s["margin"][0] + m == top:
            found, margin = s, int(m)
    if not found:
        print(f"no layer surface at {w['kind']}'s frame {f}", file=sys.stderr); bad += 1; continue
    problems = []
    if found["layer"] != 1: problems.append(f"layer {found['layer']}")
    if found["namespace"] != "desktop": problems.append(f"namespace {found['namespace']}")
    if found["exclusive"] != -1: problems.append(f"exclusive zone {found['exclusive']}")
    if found["scale"] != scale: problems.append(f"buffer scale {found['scale']}")
    # Input only inside the frame: clicks on the shadow's margin reach what lies below.
    if found["input"] != [[margin, margin, f["w"], f["h"]]]:
        problems.append(f"input region {found['input']} for the frame at {margin},{margin}")
    want = [found["size"][0] * scale, found["size"][1] * scale]
    if not found["attached"] or found["attached"][-1] != want:
        problems.append(f"buffers {found['attached'][-1:]} for {want}")
    if problems:
        print(f"{w['kind']}: " + ", ".join(problems), file=sys.stderr); bad += 1
sys.exit(1 if bad else 0)
PY

# --- sway's tree holds no window of Tessaly's ---
n=$(swaymsg -t get_tree | jq "[.. | objects | select(.pid? == $pid)] | length")
[ "$n" -eq 0 ] || fail "sway's tree lists $n windows of Tessaly"

# A pixel of a screenshot at a logical position (grim shoots in the output's pixels).
pixel() { convert "$1" -format "%[pixel:p{$(($2 * scale)),$(($3 * scale))}]" info:; }
centre() { jq -r ".[$1].frame | \"\(.x + .w / 2 | floor) \($out_h - .y - .h / 2 | floor)\"" "$work/widgets.json"; }
{
    # --- the pixels: every frame's centre is drawn, the output's middle is the background ---
    grim "$work/before.png"
    bg=$(pixel "$work/before.png" $((out_w / 2)) $((out_h / 2)))
    for i in $(seq 0 5); do
        read -r cx cy < <(centre "$i")
        [ "$(pixel "$work/before.png" "$cx" "$cy")" != "$bg" ] \
            || fail "nothing drawn at widget $i's centre $cx,$cy"
    done

    # --- a native window covers the panels ---
    weston-terminal >/dev/null 2>&1 &
    pids+=("$!")
    for _ in $(seq 100); do
        swaymsg -t get_tree | jq -e '[.. | objects | select(.app_id? == "org.freedesktop.weston.wayland-terminal")] | length > 0' >/dev/null && break
        sleep 0.1
    done
    sleep 1
    grim "$work/covered.png"
    read -r cx cy < <(centre 0)
    [ "$(pixel "$work/covered.png" "$cx" "$cy")" != "$(pixel "$work/before.png" "$cx" "$cy")" ] \
        || fail "the terminal does not cover the first panel"
    # Out of the way of the note added below, still holding the keyboard.
    swaymsg "[app_id=\"org.freedesktop.weston.wayland-terminal\"] floating enable, resize set 300 150, move position $((out_w - 320)) $((out_h - 200))" >/dev/null
}

# --- a ticking clock damages only the rectangle that changed ---
clock_surface=$(python3 - "$work/widgets.json" "$work/surfaces.json" "$out_h" <<'PY'
import json, sys
widgets = json.load(open(sys.argv[1]))
surfaces = [json.loads(l) for l in open(sys.argv[2]) if l.strip()]
f = next(w["frame"] for w in widgets if w["kind"] == "clock")
top = int(sys.argv[3]) - f["y"] - f["h"]
for s in surfaces:
    if s["size"] and s["margin"]:
        m = (s["size"][0] - f["w"]) / 2
        if s["margin"][3] + m == f["x"] and s["margin"][0] + m == top:
            print(s["wl_surface"])
PY
)
sleep 2.5
"$here/layer_log.py" "$work/wayland.log" >"$work/surfaces.json"
python3 - "$work/surfaces.json" "$clock_surface" <<'PY' || fail "the clock's damage"
import json, sys
surfaces = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
s = next(s for s in surfaces if str(s["wl_surface"]) == sys.argv[2])
w, h = s["size"][0] * s["scale"], s["size"][1] * s["scale"]
# The first damage is the whole new buffer; each tick after it redraws the time alone.
ticks = [d for d in s["damage"][1:] if d[3] * d[4] < w * h / 2]
full = [d for d in s["damage"][1:] if d[3] * d[4] >= w * h / 2]
print(f"clock surface {w}x{h}: {len(ticks)} small damages, {len(full)} large; e.g. {ticks[-1:]}", file=sys.stderr)
sys.exit(0 if len(ticks) >= 2 and not full else 1)
PY

# --- a click gives a note the keyboard; typed keys land in the document ---
"$tessaly" add notes >/dev/null || fail "adding a note"
sleep 2
"$tessaly" widgets >"$work/widgets.json"
note=$(jq 'map(.kind) | index("notes")' "$work/widgets.json")
read -r nx ny < <(centre "$note")

# --- the cursor: set on every enter (the theme's arrow over the clock), then the I-beam when
# the pointer moves from the note's padding onto its text ---
read -r kx ky < <(centre "$(jq 'map(.kind) | index("clock")' "$work/widgets.json")")
read -r px < <(jq -r ".[$note].frame.x + 4" "$work/widgets.json")
mark=$(wc -l <"$work/wayland.log")
"$pointer" --extent "$out_w" "$out_h" move "$kx" "$ky" sleep 300 move "$px" "$ny" sleep 300 move "$nx" "$ny" sleep 300
tail -n +"$((mark + 1))" "$work/wayland.log" >"$work/cursor.log"
python3 - "$work/cursor.log" "$work/wayland.log" "$scale" /usr/share/icons/Adwaita/cursors <<'PY' || fail "the cursor over the panels"
import re, struct, sys
lines = open(sys.argv[1], errors="replace").read().splitlines()
everything = open(sys.argv[2], errors="replace").read()
scale, folder = int(sys.argv[3]), sys.argv[4]
def hotspot(name):
    # The image a theme loader picks for 24 logical pixels: the nominal size nearest 24 * scale.
    data = open(f"{folder}/{name}", "rb").read()
    count = struct.unpack_from("<I", data, 12)[0]
    images = []
    for i in range(count):
        kind, nominal, at = struct.unpack_from("<III", data, 16 + 12 * i)
        if kind == 0xFFFD0002:
            w, h, x, y = struct.unpack_from("<4I", data, at + 16)
            images.append((abs(nominal - 24 * scale), w, x // scale, y // scale))
    best = min(images)
    return best[1], best[2:]
arrow_size, arrow = hotspot("left_ptr")
ibeam_size, ibeam = hotspot("xterm")
enters = [re.search(r"enter\((\d+), wl_surface@(\d+)", l).groups() for l in lines if re.search(r"\] wl_pointer@\d+\.enter\(", l)]
sets = [re.search(r"set_cursor\((\d+), (nil|wl_surface@(\d+)), (-?\d+), (-?\d+)\)", l) for l in lines if ".set_cursor(" in l]
sets = [(m.group(1), m.group(3), (int(m.group(4)), int(m.group(5)))) for m in sets]
print(f"enters {enters}; set_cursor {sets}; arrow {arrow} I-beam {ibeam}", file=sys.stderr)
bad = []
if len(enters) < 2: bad.append("the pointer did not enter the clock and the note")
if any(s[1] is None for s in sets): bad.append("a set_cursor with no surface")
for serial, _ in enters:
    if not any(s[0] == serial for s in sets): bad.append(f"no set_cursor for the enter {serial}")
if enters and sets:
    clock_serial, note_serial = enters[-2][0], enters[-1][0]
    on_clock = [s for s in sets if s[0] == clock_serial]
    on_note = [s[2] for s in sets if s[0] == note_serial]
    if on_clock[:1] and on_clock[0][2] != arrow: bad.append(f"over the clock {on_clock[0][2]}, not the arrow")
    # The padding shows the arrow, the text the I-beam, within one enter: motion changed it.
    if on_note != [arrow, ibeam]: bad.append(f"over the note {on_note}, not the arrow then the I-beam")
    cursor_surface = sets[-1][1]
    scales = re.findall(rf"wl_surface@{cursor_surface}\.set_buffer_scale\((\d+)\)", everything)
    if not scales or int(scales[-1]) != scale: bad.append(f"cursor buffer scale {scales[-1:]}")
    # The theme's images at the output's scale: 24 logical pixels, drawn at 24 * scale.
    sizes = {int(w) for w in re.findall(r"create_buffer\(new id wl_buffer@\d+, \d+, (\d+), \d+, \d+, \d+\)", everything)}
    if ibeam_size not in sizes: bad.append(f"no buffer of the I-beam's {ibeam_size} pixels: {sorted(sizes)}")
for b in bad: print(b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY

"$pointer" --extent "$out_w" "$out_h" move "$nx" "$ny" sleep 100 down up sleep 300
# wtype's keyboard appears as it types: its first key would already be down when the keyboard
# enters, so it waits a moment first, as a person would.
wtype -s 300 "hello layer"
sleep 1.5
text() { "$tessaly" widgets | jq -r '.[] | select(.kind == "notes") | .config.text // ""'; }
for _ in $(seq 50); do text | grep -q "hello layer" && break; sleep 0.1; done
text | grep -q "hello layer" || fail "typed text is not in the note: '$(text)'"

# --- the clipboard both ways with native programs, while the note has the keyboard: what a
# native program copies pastes into the note, what the note copies is what a native program
# pastes ---
# A keyboard stays while the native program copies (wtype's goes when it is done), so the
# note has the keyboard as the selection arrives.
wtype -s 2500 -k Shift_L -k Shift_L &
held=$!
sleep 0.8
wl-copy "from native"
sleep 0.8
wait "$held"
# What was read in is not offered back as a selection of ours (sway would refuse it for its
# older serial, so the request itself is what tells).
n=$(grep -c 'set_selection(' "$work/wayland.log")
[ "$n" -eq 0 ] || fail "the native selection was offered back as ours ($n requests)"
wtype -s 300 -M ctrl v -m ctrl
for _ in $(seq 30); do text | grep -q "from native" && break; sleep 0.1; done
text | grep -q "hello layerfrom native" || fail "a native copy does not paste into the note: '$(text)'"
wtype -s 300 -M ctrl a -m ctrl -M ctrl c -m ctrl
sleep 0.5
pasted=$(timeout 5 wl-paste --no-newline 2>&1)
[ "$pasted" = "$(text)" ] || fail "the note's copy pastes as '$pasted', not as '$(text)'"
wtype -s 300 -k End

# --- Escape gives the keyboard back to the terminal: what is typed next runs there ---
wtype -s 300 -k Escape
sleep 0.5
wtype -s 300 "touch $work/typed-in-terminal" -k Return
sleep 1.5
text | grep -q "touch" && fail "keys after Escape still reach the note"
[ -e "$work/typed-in-terminal" ] || fail "keys after Escape do not reach the terminal"

# --- a click on a panel with nothing to type into leaves the keyboard where it is, and takes
# it back from a note that had it ---
read -r kx ky < <(centre "$(jq 'map(.kind) | index("clock")' "$work/widgets.json")")
"$pointer" --extent "$out_w" "$out_h" move "$kx" "$ky" sleep 100 down up sleep 300
wtype -s 300 "touch $work/clock-clicked" -k Return
sleep 1
[ -e "$work/clock-clicked" ] || fail "a click on the clock took the keyboard from the terminal"
"$pointer" --extent "$out_w" "$out_h" move "$nx" "$ny" sleep 100 down up sleep 300
wtype -s 300 " again"
sleep 0.5
"$pointer" --extent "$out_w" "$out_h" move "$kx" "$ky" sleep 100 down up sleep 300
wtype -s 300 "touch $work/note-left" -k Return
sleep 1.5
text | grep -q " again" || fail "a second click on the note did not give it the keyboard: '$(text)'"
[ -e "$work/note-left" ] || fail "a click on the clock did not take the keyboard back from the note"

# --- in edit mode a widget follows a drag of the pointer, and the document keeps its frame;
# the edit handles that appear under the resting pointer show their open hand at once ---
# The tool's device is the seat's pointer while it runs: it rests over the clock meanwhile.
"$pointer" --extent "$out_w" "$out_h" move 5 5 sleep 200 move "$kx" "$ky" sleep 2500 &
resting=$!
sleep 1
mark=$(wc -l <"$work/wayland.log")
"$tessaly" edit >/dev/null
sleep 0.8
tail -n +"$((mark + 1))" "$work/wayland.log" >"$work/edit.log"
wait "$resting"
python3 - "$work/edit.log" "$scale" /usr/share/icons/Adwaita/cursors/openhand <<'PY' || fail "the open hand under the resting pointer in edit mode"
import re, struct, sys
lines = open(sys.argv[1], errors="replace").read().splitlines()
scale, path = int(sys.argv[2]), sys.argv[3]
data = open(path, "rb").read()
images = []
for i in range(struct.unpack_from("<I", data, 12)[0]):
    kind, nominal, at = struct.unpack_from("<III", data, 16 + 12 * i)
    if kind == 0xFFFD0002:
        x, y = struct.unpack_from("<2I", data, at + 24)
        images.append((abs(nominal - 24 * scale), x // scale, y // scale))
hand = min(images)[1:]
moved = [l for l in lines if re.search(r"\] wl_pointer@\d+\.(motion|enter)\(", l)]
sets = [tuple(int(v) for v in m.groups()) for l in lines for m in [re.search(r"set_cursor\(\d+, wl_surface@\d+, (-?\d+), (-?\d+)\)", l)] if m]
print(f"after edit: set_cursor hotspots {sets}, open hand {hand}, pointer events {len(moved)}", file=sys.stderr)
sys.exit(0 if not moved and sets and sets[-1] == hand else 1)
PY
clock=$(jq 'map(.kind) | index("clock")' "$work/widgets.json")
read -r cx cy < <(centre "$clock")
read -r fx fy < <(jq -r ".[$clock].frame | \"\(.x) \(.y)\"" "$work/widgets.json")
dx=$((-out_w / 5)) dy=$((out_h / 5))
steps=()
for i in $(seq 1 20); do steps+=(move $((cx + dx * i / 20)) $((cy + dy * i / 20)) sleep 20); done
"$pointer" --extent "$out_w" "$out_h" move "$cx" "$cy" sleep 200 down sleep 100 "${steps[@]}" sleep 200 up sleep 300
read -r gx gy < <("$tessaly" widgets | jq -r ".[$clock].frame | \"\(.x) \(.y)\"")
# Snapping may move it by a few points; surface positions taken wrongly run away by hundreds.
awk -v a="$gx" -v b="$((fx + dx))" -v c="$gy" -v d="$((fy - dy))" \
    'BEGIN { exit !((a - b) ^ 2 <= 400 && (c - d) ^ 2 <= 400) }' \
    || fail "dragged by $dx,$dy from $fx,$fy the clock is at $gx,$gy"
"$tessaly" edit >/dev/null

"$tessaly" quit >/dev/null 2>&1
[ "$failures" -eq 0 ] && echo "e2e_layershell: all checks passed"
exit "$failures"
