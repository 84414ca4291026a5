#!/usr/bin/env bash
# Panels as layer surfaces in a headless sway session of two outputs, the first-run layout on
# both: each panel is a layer surface of the output that holds its frame,
# its margins counted from that output's corner, and drawn there (grim, one output at a time).
#   e2e_layeroutputs.sh TESSALY     (inside scripts/with-sway)
set -uo pipefail
tessaly="${1:-}"
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$tessaly" ] || { echo "FAIL: usage: e2e_layeroutputs.sh TESSALY" >&2; exit 1; }
work_name=outputs
source "$here/lib/sway-session.sh"

# A second output beside the first, as large.
swaymsg create_output >/dev/null || { fail "sway made no second output"; exit 1; }
second=$(swaymsg -t get_outputs | jq -r '.[1].name')
swaymsg output "$second" resolution 1920x1080 position 1920 0 >/dev/null
sleep 0.5
[ "$(swaymsg -t get_outputs | jq length)" -eq 2 ] || { fail "two outputs wanted"; exit 1; }

# The first-run layout goes to the output sway placed second in its layout (at x 3840); the
# clock is then moved to the other one (at x 1920).
mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"
launch
"$tessaly" quit >/dev/null 2>&1
wait "$pid" 2>/dev/null
jq 'walk(if type == "object" and .kind? == "clock" then .frame.x = 2000 | (.displayFrames // {} | keys) as $k | reduce $k[] as $d (.; .displayFrames[$d].x = 2000) else . end)' \
    "$TESSALY_HOME/layout.json" >"$work/layout.json" && cp "$work/layout.json" "$TESSALY_HOME/layout.json"
launch
sleep 3
"$tessaly" widgets >"$work/widgets.json"
"$here/layer_log.py" "$work/wayland.log" >"$work/surfaces.json"
swaymsg -t get_outputs >"$work/outputs.json"

# --- every panel is a layer surface of the output that holds its frame, its margins counted
# from that output's corner (xdg-output's logical position, not the layout's origin) ---
python3 - "$work/widgets.json" "$work/surfaces.json" "$work/wayland.log" "$work/outputs.json" <<'PY' || fail "surfaces against their outputs"
import json, re, sys
widgets = json.load(open(sys.argv[1]))
surfaces = [json.loads(l) for l in open(sys.argv[2]) if l.strip()]
log = open(sys.argv[3], errors="replace").read()
outputs = json.load(open(sys.argv[4]))
# Frames are flipped against the first screen's height (all outputs are as high here).
height = outputs[0]["rect"]["height"]
xdg = dict(re.findall(r"get_xdg_output\(new id zxdg_output_v1@(\d+), wl_output@(\d+)\)", log))
origin = {}
for x, px, py in re.findall(r"zxdg_output_v1@(\d+)\.logical_position\((-?\d+), (-?\d+)\)", log):
    origin[int(xdg[x])] = (int(px), int(py))
print(f"outputs (wl_output id: logical origin) {origin}", file=sys.stderr)
bad = 0
used = set()
for w in widgets:
    f = w["frame"]
    top = height - f["y"] - f["h"]
    holder = [o for o in outputs if o["rect"]["x"] <= f["x"] < o["rect"]["x"] + o["rect"]["width"]]
    want = next((i for i, (ox, oy) in origin.items() if holder and (ox, oy) == (holder[0]["rect"]["x"], holder[0]["rect"]["y"])), None)
    found = None
    for s in surfaces:
        if not s["size"] or not s["margin"] or not s["attached"] or s["output"] not in origin:
            continue
        m = (s["size"][0] - f["w"]) / 2
        ox, oy = origin[s["output"]]
        if m >= 0 and (s["size"][1] - f["h"]) / 2 == m and ox + s["margin"][3] + m == f["x"] and oy + s["margin"][0] + m == top:
            found = s
    if not found or found["output"] != want:
        print(f"{w['kind']} at {f}: surface {found and found['output']} for output {want}", file=sys.stderr)
        bad += 1
    else:
        used.add(found["output"])
print(f"panels on outputs {sorted(used)}", file=sys.stderr)
sys.exit(1 if bad or len(origin) != 2 or len(used) != 2 else 0)
PY

# --- each panel is drawn on its output, at the frame's place there ---
for i in $(seq 0 $(($(jq length "$work/widgets.json") - 1))); do
    read -r gx gy < <(jq -r ".[$i].frame | \"\(.x + .w / 2 | floor) \($(jq '.[0].rect.height' "$work/outputs.json") - .y - .h / 2 | floor)\"" "$work/widgets.json")
    read -r name ox oy < <(jq -r ".[] | select(.rect.x <= $gx and $gx < .rect.x + .rect.width) | \"\(.name) \(.rect.x) \(.rect.y)\"" "$work/outputs.json")
    [ -f "$work/$name.png" ] || grim -o "$name" "$work/$name.png"
    at=$(convert "$work/$name.png" -format "%[pixel:p{$((gx - ox)),$((gy - oy))}]" info:)
    bg=$(convert "$work/$name.png" -format "%[pixel:p{960,540}]" info:)
    [ "$at" != "$bg" ] || fail "widget $i not drawn on $name at $((gx - ox)),$((gy - oy))"
done

"$tessaly" quit >/dev/null 2>&1
[ "$failures" -eq 0 ] && echo "e2e_layeroutputs: all checks passed"
exit "$failures"
