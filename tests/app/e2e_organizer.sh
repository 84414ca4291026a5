#!/usr/bin/env bash
# The organizer in the real program: 'tessaly tidy' with no rule on, a file saved a second ago
# moved by 'tidy', and a rule enabled in layout.json moving a file on its own once it settles.
#   e2e_organizer.sh PATH_TO_TESSALY      (run inside scripts/with-desktop)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh" "$1"
mkdir -p "$HOME/Downloads" "$HOME/Desktop"
# Waits (at most $2 s) until a path exists.
wait_exists() { for _ in $(seq $(($2 * 20))); do [ -e "$1" ] && return 0; sleep 0.05; done; return 1; }

mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"
start
out=$("$tessaly" tidy); rc=$?
check "tidy with no rule on exits 0" [ $rc -eq 0 ]
check "and says so ($out)" [ "$out" = "No organizer rules on yet" ]
"$tessaly" quit >/dev/null; wait "$pid"

# Two rules, one enabled, written as a user's document would hold them.
python3 - "$TESSALY_HOME/layout.json" <<'PY'
import json, sys, uuid
doc = json.load(open(sys.argv[1]))
def rule(name, enabled, source, kinds, dest):
    return {"id": str(uuid.uuid4()).upper(), "name": name, "enabled": enabled,
            "sourcePath": source, "destinationPath": dest,
            "match": {"kinds": kinds, "extensions": "", "nameContains": ""}}
doc["rules"] = [rule("PDFs", True, "~/Downloads", ["pdfs"], "~/Documents/PDFs"),
                rule("Images", False, "~/Downloads", ["images"], "~/Pictures/Downloads")]
json.dump(doc, open(sys.argv[1], "w"))
PY
start
echo hi >"$HOME/Downloads/saved-just-now.pdf"
echo hi >"$HOME/Downloads/picture.png"
echo hi >"$HOME/Downloads/movie.mp4.part"
out=$("$tessaly" tidy); rc=$?
check "tidy exits 0" [ $rc -eq 0 ]
check "tidy says what it did ($out)" [ "$out" = "Moved 1 file" ]
check "the file saved a moment ago was moved" [ -f "$HOME/Documents/PDFs/saved-just-now.pdf" ]
check "a disabled rule moved nothing" [ -f "$HOME/Downloads/picture.png" ]
check "a download in progress stays" [ -f "$HOME/Downloads/movie.mp4.part" ]
out=$("$tessaly" tidy)
check "a second tidy finds nothing ($out)" [ "$out" = "Already tidy" ]

# Watching: a new file is moved once it has settled, without being asked.
echo hi >"$HOME/Downloads/later.pdf"
check "a settled file is moved on its own" wait_exists "$HOME/Documents/PDFs/later.pdf" 20
"$tessaly" quit >/dev/null; wait "$pid"
check "rules survive the round trip" python3 -c "import json,sys; d=json.load(open('$TESSALY_HOME/layout.json')); sys.exit(len(d['rules']) != 2)"

finish "all organizer checks passed"
