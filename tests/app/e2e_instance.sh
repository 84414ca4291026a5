#!/usr/bin/env bash
# Who owns the settings document: a second launch and control commands never write it, a second
# instance on the same data without a session bus refuses, a document that cannot be read is
# never replaced, one larger than the import limit still loads, and no display is no crash.
#   e2e_instance.sh PATH_TO_TESSALY      (run inside scripts/with-desktop)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh" "$1"
chmod 755 "$work"

# Waits (at most 10 s) until a file holds a text.
wait_for_text() {
    for _ in $(seq 200); do grep -q -- "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
    return 1
}
# Waits (at most 10 s) until a process has ended.
wait_gone() {
    for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
    return 1
}
sum() { sha256sum "$1" | cut -d' ' -f1; }

# --- other processes never write the document ---
start
# The virtual desktop has no tray: said once, and the program runs on.
check "says once that there is no tray" [ "$(grep -c 'no system tray' "$work/err.log")" -eq 1 ]
id=$("$tessaly" add clock.digital) || fail "add"
check "the added widget is saved" wait_for_text "$TESSALY_HOME/layout.json" "$id"
before=$(sum "$TESSALY_HOME/layout.json")
"$tessaly" >/dev/null 2>&1; rc=$?
check "second launch exits 0" [ $rc -eq 0 ]
check "layout.json unchanged by a second launch" [ "$(sum "$TESSALY_HOME/layout.json")" = "$before" ]
"$tessaly" widgets >/dev/null || fail "widgets"
check "layout.json unchanged by 'widgets'" [ "$(sum "$TESSALY_HOME/layout.json")" = "$before" ]
# The running instance dies without saving: what is on disk must still be the user's layout.
kill -KILL "$pid"; wait "$pid" 2>/dev/null
check "layout.json unchanged after the instance is killed" [ "$(sum "$TESSALY_HOME/layout.json")" = "$before" ]
check "the widget is still in the document" grep -q "$id" "$TESSALY_HOME/layout.json"
# Placing the added widget on this screen records its frame there, written at quit; a second
# round with nothing changed must then leave the bytes as they are.
start
"$tessaly" quit >/dev/null; wait "$pid"
settled=$(sum "$TESSALY_HOME/layout.json")
start
"$tessaly" >/dev/null 2>&1
"$tessaly" widgets >/dev/null
"$tessaly" quit; rc=$?
check "quit exits 0" [ $rc -eq 0 ]
wait "$pid"
check "layout.json unchanged by a round of commands and 'quit'" [ "$(sum "$TESSALY_HOME/layout.json")" = "$settled" ]

# --- no session bus: the data folder's lock keeps a second instance out ---
export TESSALY_HOME="$work/nobus"
nobus="unix:path=$work/no-such-bus"
DBUS_SESSION_BUS_ADDRESS="$nobus" "$tessaly" >/dev/null 2>"$work/first.err" &
first=$!
pids+=("$first")
check "the first instance records its process id" wait_for_text "$TESSALY_HOME/tessaly.lock" "^$first\$"
DBUS_SESSION_BUS_ADDRESS="$nobus" timeout 20 "$tessaly" >/dev/null 2>"$work/second.err"; rc=$?
check "a second instance on the same data refuses (exit $rc)" [ $rc -eq 1 ]
check "the refusal names the running process" grep -q "process $first" "$work/second.err"
check "the first instance still runs" kill -0 "$first"
TESSALY_HOME="$work/other" env -u DBUS_SESSION_BUS_ADDRESS "$tessaly" >/dev/null 2>&1 &
other=$!
pids+=("$other")
check "another data folder runs beside it" wait_for_text "$work/other/tessaly.lock" "^$other\$"
# With no bus address at all, no bus is started for the display either: the lock decides.
TESSALY_HOME="$work/other" env -u DBUS_SESSION_BUS_ADDRESS timeout 20 "$tessaly" >/dev/null \
    2>"$work/unset.err"; rc=$?
check "without a bus address a second instance refuses too (exit $rc)" [ $rc -eq 1 ]
check "and names the running one" grep -q "process $other" "$work/unset.err"
kill -TERM "$first" "$other"; wait "$first"; rc=$?
check "TERM exit status 0" [ $rc -eq 0 ]
wait "$other"

# --- a document that exists and cannot be read is never replaced ---
if command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ]; then
    export TESSALY_HOME="$work/locked"
    mkdir -p "$TESSALY_HOME"; chmod 777 "$TESSALY_HOME"
    printf '{"profiles": [], "gridSize": 24}\n' >"$TESSALY_HOME/layout.json"
    chmod 000 "$TESSALY_HOME/layout.json"
    locked_before=$(sum "$TESSALY_HOME/layout.json")
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work" \
        DBUS_SESSION_BUS_ADDRESS="$nobus" "$tessaly" >/dev/null 2>"$work/locked.err" &
    locked=$!
    pids+=("$locked")
    check "the user is told that changes are not saved" wait_for_text "$work/locked.err" "Changes are not being saved"
    check "the reason is named" grep -q "Permission denied" "$work/locked.err"
    check "it runs on the defaults" kill -0 "$locked"
    kill -TERM "$locked"; wait "$locked"
    check "the unreadable document is untouched" [ "$(sum "$TESSALY_HOME/layout.json")" = "$locked_before" ]
    check "and keeps its mode" [ "$(stat -c %a "$TESSALY_HOME/layout.json")" = 0 ]
    check "no backup copied of it" [ -z "$(ls -A "$TESSALY_HOME/Backups" 2>/dev/null)" ]
else
    fail "the unreadable-document case needs root and setpriv"
fi

# --- a document past the import limit that the program itself could have written loads ---
export TESSALY_HOME="$work/large"
mkdir -p "$TESSALY_HOME"
python3 - "$TESSALY_HOME/layout.json" <<'PY'
import json, sys, uuid
pid = str(uuid.uuid4()).upper()
note = {"id": str(uuid.uuid4()).upper(), "kind": "notes", "hidden": False,
        "frame": {"x": 100, "y": 100, "w": 260, "h": 200},
        "config": {"text": "n" * 21_000_000 + " END-OF-NOTE"}}
doc = {"profiles": [{"id": pid, "name": "Home", "symbol": "house.fill", "widgets": [note]}],
       "activeProfileID": pid, "onboarded": True, "migrationVersion": 2}
json.dump(doc, open(sys.argv[1], "w"))
PY
check "fixture is past the import limit" [ "$(stat -c %s "$TESSALY_HOME/layout.json")" -gt 20000000 ]
start
"$tessaly" widgets >"$work/large.json" || fail "widgets of a large document"
check "the large note is loaded" grep -q "END-OF-NOTE" "$work/large.json"
"$tessaly" quit >/dev/null; wait "$pid"
check "the large document was not set aside" [ -z "$(ls "$TESSALY_HOME" | grep -E '^layout\.(broken|unreadable)')" ]
check "the note survives the save" grep -q "END-OF-NOTE" "$TESSALY_HOME/layout.json"

# --- no display: a clear word and exit 1, or a running instance opens Studio ---
export TESSALY_HOME="$work/nodisplay"
env -u DISPLAY "$tessaly" >/dev/null 2>"$work/nodisplay.err"; rc=$?
check "without a display and an instance, exit 1 (got $rc)" [ $rc -eq 1 ]
check "says a graphical session is needed" grep -q "needs a graphical session" "$work/nodisplay.err"
check "nothing written without a display" [ ! -e "$TESSALY_HOME/layout.json" ]
mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"   # no Welcome of its own
start
check "no Studio before it is asked for" bash -c "! xdotool search --name 'Tessaly Studio' >/dev/null 2>&1"
env -u DISPLAY "$tessaly" >/dev/null 2>&1; rc=$?
check "without a display, a running instance is asked (exit $rc)" [ $rc -eq 0 ]
check "Studio opened" bash -c "for _ in \$(seq 100); do xdotool search --name 'Tessaly Studio' >/dev/null 2>&1 && exit 0; sleep 0.05; done; exit 1"
env -u DISPLAY "$tessaly" widgets >/dev/null; rc=$?
check "control commands work without a display" [ $rc -eq 0 ]
"$tessaly" quit >/dev/null; wait "$pid"

finish "all instance checks passed"
