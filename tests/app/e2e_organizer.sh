#!/usr/bin/env bash
# The organizer in the real program: 'tessaly tidy' with no rule on, a file saved a second ago
# moved by 'tidy', a rule enabled in layout.json moving a file on its own once it settles, and
# downloads that arrive slowly.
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

# A download written slowly for 10 s under a .part name, then renamed: it stays while it
# arrives and is moved whole once it is done. Beside it, a file that grows for 6 s under its
# final name: moved only whole (each append opens the path again, so a move in between would
# leave a short copy behind and start a new file).
part="$HOME/Downloads/report.pdf.part"
growing="$HOME/Downloads/growing.pdf"
: >"$part"
for i in $(seq 20); do
    head -c 4096 /dev/urandom >>"$part"
    [ "$i" -le 12 ] && head -c 4096 /dev/urandom >>"$growing"
    sleep 0.5
done
check "the .part download stayed while it arrived" [ -f "$part" ]
check "nothing of it reached the destination early" [ ! -e "$HOME/Documents/PDFs/report.pdf.part" ]
mv "$part" "$HOME/Downloads/report.pdf"
check "the finished download is moved" wait_exists "$HOME/Documents/PDFs/report.pdf" 20
check "and whole" [ "$(stat -c %s "$HOME/Documents/PDFs/report.pdf")" -eq $((20 * 4096)) ]
check "the growing file is moved" wait_exists "$HOME/Documents/PDFs/growing.pdf" 20
check "whole ($(stat -c %s "$HOME/Documents/PDFs/growing.pdf" 2>/dev/null) bytes)" \
    [ "$(stat -c %s "$HOME/Documents/PDFs/growing.pdf" 2>/dev/null)" = $((12 * 4096)) ]
check "and no second start of it was left behind" [ ! -e "$growing" ]

"$tessaly" quit >/dev/null; wait "$pid"
check "rules survive the round trip" python3 -c "import json,sys; d=json.load(open('$TESSALY_HOME/layout.json')); sys.exit(len(d['rules']) != 2)"

finish "all organizer checks passed"
