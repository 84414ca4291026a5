#!/usr/bin/env bash
# Launch, control and quit of the real program: first run, single instance, control commands,
# flush on SIGTERM, daily backups, an unreadable document, and running without a session bus.
#   e2e_lifecycle.sh PATH_TO_TESSALY      (run inside scripts/with-desktop)
set -uo pipefail
tessaly="${1:-}"
if [ -z "$tessaly" ] || [ ! -x "$tessaly" ]; then
    echo "FAIL: no tessaly executable at '$tessaly'" >&2
    exit 1
fi
work=$(mktemp -d /tmp/tessaly-e2e.XXXXXX)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
unset TESSALY_TEST_MODE QT_QPA_PLATFORM
export TESSALY_HOME="$work/data/tessaly"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what="$1"; shift; "$@" || fail "$what"; }
pids=()
cleanup() { for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT

start() { # start an instance, wait until it answers on the bus
    "$tessaly" >"$work/out.log" 2>"$work/err.log" &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 200); do
        "$tessaly" widgets >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || { fail "instance exited early: $(cat "$work/err.log")"; return 1; }
        sleep 0.05
    done
    fail "instance did not answer"
    return 1
}

mode() { stat -c %a "$1"; }

# The number of windows the window manager lists.
clients() { xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr ',' '\n' | grep -c '[0-9]'; }

# --- no instance: commands say so and fail ---
out=$("$tessaly" widgets 2>&1); rc=$?
check "widgets without instance exits 1" [ $rc -eq 1 ]
check "widgets without instance says so" grep -q "not running" <<<"$out"

# --- bad command lines: usage and a non-zero exit ---
for args in "--bogus" "studio a b" "shortcuts run" "quit now" "$(head -c 3000 /dev/zero | tr '\0' x)"; do
    # shellcheck disable=SC2086
    "$tessaly" $args >/dev/null 2>"$work/usage.txt"; rc=$?
    check "'$args' exits 2" [ $rc -eq 2 ]
    check "'$args' prints usage" grep -q "Usage:" "$work/usage.txt"
done
# 'add' without an id lists what can be added instead.
"$tessaly" add >"$work/add.txt" 2>&1; rc=$?
check "'add' alone exits 2" [ $rc -eq 2 ]
check "'add' alone lists the catalogue" grep -q "clock.digital" "$work/add.txt"
check "--version" bash -c "'$tessaly' --version | grep -q '^tessaly '"

# --- first run: the six widgets at the frames computed from the visible frame ---
start
"$tessaly" widgets >"$work/widgets.json" || fail "widgets"
# The work area of the root window is the visible frame (top-left origin).
read -r wx wy ww wh < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')
sh=$(xwininfo -root | awk '/Height:/ {print $2}')
python3 - "$work/widgets.json" "$wx" "$wy" "$ww" "$wh" "$sh" <<'PY' || fail "first-run frames"
import json, sys
widgets = json.load(open(sys.argv[1]))
x, y, w, h, sh = map(float, sys.argv[2:])
vx, vy, vw, vh = x, sh - (y + h), w, h   # flipped: origin bottom left, y up
maxx, maxy = vx + vw, vy + vh
want = [("clock", (maxx - 290, maxy - 160, 260, 130)), ("calendar", (maxx - 290, maxy - 410, 260, 230)),
        ("systemStats", (maxx - 350, vy + 30, 320, 140)), ("zone", (vx + 30, maxy - 260, 340, 230)),
        ("zone", (vx + 30, maxy - 480, 340, 200)), ("zone", (vx + 30, maxy - 700, 340, 200))]
got = [(w["kind"], tuple(w["frame"][k] for k in "xywh")) for w in widgets]
if got != want:
    print("got ", got, "\nwant", want, file=sys.stderr)
    sys.exit(1)
PY
"$tessaly" quit; rc=$?
check "quit exits 0" [ $rc -eq 0 ]
check "instance gone after quit" bash -c "! kill -0 $pid 2>/dev/null"
wait "$pid"; check "instance exit status 0" [ $? -eq 0 ]
check "layout.json is 0600" [ "$(mode "$TESSALY_HOME/layout.json")" = 600 ]
check "data folder is 0700" [ "$(mode "$TESSALY_HOME")" = 700 ]
python3 - "$TESSALY_HOME/layout.json" "$work/widgets.json" <<'PY' || fail "saved document"
import json, sys
doc = json.load(open(sys.argv[1])); printed = json.load(open(sys.argv[2]))
assert [p["name"] for p in doc["profiles"]] == ["Home"], doc["profiles"]
assert doc["profiles"][0]["widgets"] == printed
assert doc["activeProfileID"] == doc["profiles"][0]["id"]
PY

# --- single instance: a second launch asks the first to open Studio and exits 0 ---
start
"$tessaly" >/dev/null 2>&1; rc=$?
check "second launch exits 0" [ $rc -eq 0 ]
check "first instance still runs" kill -0 "$pid"
check "edit toggles" bash -c "'$tessaly' edit | grep -q 'Edit mode on'"
out=$("$tessaly" add no.such.preset 2>&1); rc=$?
check "unknown preset fails" [ $rc -eq 1 ]
check "unknown preset says so" grep -q "no.such.preset" <<<"$out"

# --- SIGTERM quits like the quit command: a change made just before is on disk ---
# (add answers once the widget is in the store, well inside the save delay)
id=$("$tessaly" add clock.digital) || fail "add"
kill -TERM "$pid"
wait "$pid"; check "TERM exit status 0" [ $? -eq 0 ]
check "change made before TERM is saved" grep -q "$id" "$TESSALY_HOME/layout.json"

# --- three launches on one day: one daily backup ---
start; kill -INT "$pid"; wait "$pid"
check "INT exit status 0" [ $? -eq 0 ]
count=$(ls "$TESSALY_HOME/Backups" | wc -l)
check "one daily backup after several launches ($count)" [ "$count" -eq 1 ]
check "daily backup named by date" [ -f "$TESSALY_HOME/Backups/layout-$(date +%Y-%m-%d).json" ]

# --- an unreadable document is kept aside and replaced at the next save ---
printf '{"profiles": [' >"$TESSALY_HOME/layout.json"
start
check "broken copy kept" bash -c "ls '$TESSALY_HOME'/layout.broken-*.json >/dev/null"
check "broken copy holds the old bytes" bash -c "grep -q '^{\"profiles\": \[$' '$TESSALY_HOME'/layout.broken-*.json"
"$tessaly" quit >/dev/null
check "defaults written after the broken file" python3 -c "import json,sys; d=json.load(open('$TESSALY_HOME/layout.json')); sys.exit(len(d['profiles'][0]['widgets']) != 6)"

# --- without a session bus the program still runs and says so once ---
export TESSALY_HOME="$work/nobus"
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-such-bus" "$tessaly" >"$work/nobus.out" 2>"$work/nobus.err" &
nobus=$!
pids+=("$nobus")
# Started for good once its six widgets stand on the desktop.
for _ in $(seq 200); do
    [ "$(clients)" -ge 6 ] && break
    kill -0 "$nobus" 2>/dev/null || break
    sleep 0.05
done
check "runs without a session bus" kill -0 "$nobus"
check "shows its widgets without a session bus" [ "$(clients)" -ge 6 ]
check "says so once" [ "$(grep -c 'no D-Bus session bus' "$work/nobus.err")" -eq 1 ]
kill -HUP "$nobus"; wait "$nobus"
check "HUP exit status 0" [ $? -eq 0 ]
check "HUP flushed the document" [ -f "$TESSALY_HOME/layout.json" ]

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all lifecycle checks passed"
