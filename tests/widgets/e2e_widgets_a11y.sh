#!/usr/bin/env bash
# The desktop widgets as a screen reader meets them: the real program on the accessibility bus
# with a clock, a calendar, a zone over a Desktop folder, a to-do and a calculator; each read
# over AT-SPI from outside, changed (a file, keys, the time) and read again.
#   e2e_widgets_a11y.sh PATH_TO_TESSALY      (run inside scripts/with-desktop)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../app/e2e_common.sh
. "$here/../app/e2e_common.sh" "$1"
desktop="$HOME/Desktop"
mkdir -p "$desktop"
for name in report.pdf notes.txt photo.png; do echo hi >"$desktop/$name"; done

# shellcheck source=../app/e2e_atspi_bus.sh
. "$here/../app/e2e_atspi_bus.sh"

# A first run writes the document; these widgets replace its own.
start || exit 1
"$tessaly" quit >/dev/null 2>&1; wait "$pid"
python3 - "$TESSALY_HOME/layout.json" "$desktop" <<'PY' || { fail "layout not written"; exit 1; }
import json, sys, uuid
path, desktop = sys.argv[1], sys.argv[2]
doc = json.load(open(path))
doc["onboarded"] = True
def widget(kind, x, y, w, h, config):
    return {"id": str(uuid.uuid4()).upper(), "kind": kind, "hidden": False, "config": config,
            "frame": {"x": x, "y": y, "w": w, "h": h}}
doc["profiles"][0]["widgets"] = [
    widget("clock", 1300, 900, 260, 130, {"use24h": True}),
    widget("calendar", 1300, 600, 260, 230, {}),
    widget("zone", 40, 760, 340, 230, {"title": "Desk", "mode": "unsorted", "source": desktop}),
    widget("todo", 500, 700, 260, 240, {"items": ["0|Buy milk", "0|Call Ann"]}),
    widget("calculator", 900, 600, 240, 320, {}),
]
json.dump(doc, open(path, "w"))
PY
start || exit 1
# Debian's interpreter: pyatspi is its package, not another Python's.
check "the widgets read over AT-SPI say what they show, before and after a change" \
    /usr/bin/python3 "$here/atspi_widgets.py" "$desktop" "Desk"
"$tessaly" quit >/dev/null 2>&1
finish "clock, calendar, zone, to-do and calculator read over AT-SPI"
