#!/usr/bin/env bash
# 'tessaly zones' in the real program: the first-run layout's three zones divide a Desktop folder
# named by XDG_DESKTOP_DIR (each file in exactly one zone, awkward names included), a file saved
# to it is in its zone at the very next ask, and a pin written in layout.json moves a file.
# Also 'tessaly add' without a known id lists the catalogue.
#   e2e_zones.sh PATH_TO_TESSALY      (run inside scripts/with-desktop)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh" "$1"

# The Desktop under a localized name, as the user-dirs file gives it.
desktop="$HOME/Schreibtisch"
mkdir -p "$desktop" "$XDG_CONFIG_HOME"
printf 'XDG_DESKTOP_DIR="$HOME/Schreibtisch"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
for name in report.pdf notes.txt photo.png "Screenshot 2024-05-01.png" song.mp3 Makefile \
    "-rf.txt" "two words.docx" "🎉 party.png"; do
    echo hi >"$desktop/$name"
done
echo hi >"$desktop/line
break.txt"
echo hi >"$desktop/$(printf 'bad\377name.txt')"
echo hi >"$desktop/$(printf 'n%.0s' $(seq 251)).txt"
mkdir "$desktop/Projects"

# Checks the zones' JSON (standard input) against the Desktop folder: three zones in layout
# order, every listed file in exactly one zone, names as expected; "$1" "$2": a file name and
# the title of the zone that must hold it (optional).
cat >"$work/check_zones.py" <<'PY'
import json, os, sys
desktop, name, title = sys.argv[1], sys.argv[2], sys.argv[3]
zones = json.load(sys.stdin)
problems = []
titles = [z["title"] for z in zones]
if titles != ["Documents", "Images & Screenshots", "Other Files"]:
    problems.append(f"zones in layout order: {titles}")
for z in zones:
    if z["source"] != desktop:
        problems.append(f"{z['title']} source {z['source']!r}")
    if z["mode"] != ("unsorted" if z["title"] == "Other Files" else "rules"):
        problems.append(f"{z['title']} mode {z['mode']}")
owners = {}
for z in zones:
    for f in z["files"]:
        owners.setdefault(f["name"], []).append(z["title"])
        if os.path.dirname(f["path"]) != desktop or os.path.basename(f["path"]) != f["name"]:
            problems.append(f"path {f['path']!r} for {f['name']!r}")
listed = set()
for raw in os.listdir(os.fsencode(desktop)):
    if not raw.startswith(b"."):
        listed.add(raw.decode("utf-8", errors="replace"))
for n in sorted(listed):
    if len(owners.get(n, [])) != 1:
        problems.append(f"{n!r} shown by {owners.get(n, [])}")
for n in owners:
    if n not in listed:
        problems.append(f"{n!r} shown but not in the folder")
if "bad\ufffdname.txt" not in owners:
    problems.append("the name that is not UTF-8 is not shown with a replacement character")
if name and owners.get(name) != [title]:
    problems.append(f"{name!r} is in {owners.get(name)}, not in {title}")
for p in problems:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
check_zones() { python3 "$work/check_zones.py" "$desktop" "${1:-}" "${2:-}"; }

start
out=$("$tessaly" zones); rc=$?
check "zones exits 0" [ $rc -eq 0 ]
check "three zones divide the Desktop exactly" check_zones "report.pdf" "Documents" <<<"$out"
check "a screenshot is an image" check_zones "Screenshot 2024-05-01.png" "Images & Screenshots" <<<"$out"
check "unclaimed files go to Other Files" check_zones "Makefile" "Other Files" <<<"$out"
check "a line break in a name" check_zones "line
break.txt" "Documents" <<<"$out"

# Saved to the Desktop: in its zone at the next ask, with no waiting for a watch.
echo hi >"$desktop/fresh.pdf"
out=$("$tessaly" zones)
check "a file saved just now is in its zone" check_zones "fresh.pdf" "Documents" <<<"$out"
rm "$desktop/fresh.pdf"
out=$("$tessaly" zones)
check "a file removed just now is gone" check_zones <<<"$out"

# A bad id lists the catalogue.
err=$("$tessaly" add no.such.widget 2>&1 >/dev/null); rc=$?
check "an unknown id fails" [ $rc -ne 0 ]
check "and lists the catalogue ($err)" grep -q "zone" <<<"$err"
check "with titles" grep -q "Clock" <<<"$err"
err=$("$tessaly" add 2>&1 >/dev/null); rc=$?
check "a missing id fails" [ $rc -ne 0 ]
check "and lists the catalogue too" grep -q "Clock" <<<"$err"
"$tessaly" quit >/dev/null; wait "$pid"

# A pin in the document: notes.txt belongs to Other Files now; hidden zones still count.
python3 - "$TESSALY_HOME/layout.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for p in doc["profiles"]:
    for w in p["widgets"]:
        if w.get("config", {}).get("title") == "Other Files":
            w["config"]["pinned"] = ["notes.txt"]
        if w.get("config", {}).get("title") == "Documents":
            w["hidden"] = True
json.dump(doc, open(sys.argv[1], "w"))
PY
start
out=$("$tessaly" zones)
check "a pinned file is in the zone it is pinned to" check_zones "notes.txt" "Other Files" <<<"$out"
check "a hidden zone still claims its files" check_zones "report.pdf" "Documents" <<<"$out"
"$tessaly" quit >/dev/null; wait "$pid"

finish "all zones checks passed"
