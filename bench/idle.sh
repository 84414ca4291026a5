#!/usr/bin/env bash
# Cost at rest, side by side with a classic desktop monitor (Conky, Debian's conky-std) showing
# the same content: time, date, a processor graph, memory and disk bars and network rates, once a
# second, and with the toolkit's floor (bench/floor_labels: six frameless Qt labels updated each
# second, nothing else). All run on one virtual desktop at the same time; Tessaly shows its
# first-run layout with Studio closed and a Desktop folder with files. For each: processor time
# over the window, RSS, PSS and private memory, wake-ups per second
# (times its threads were scheduled, from /proc/PID/task/*/schedstat), threads, and X requests
# per second (a second, shorter pass through xtrace, if it is installed).
# Then Tessaly alone, with every panel covered by a full-screen window, and with the screen
# locked.
# Run inside scripts/with-desktop:
#   scripts/with-desktop bench/idle.sh build/src/app/tessaly [SECONDS]
# IDLE_MAPPINGS=N lists Tessaly's N largest mappings (1: forty), IDLE_FLOOR_MAPPINGS=1 the
# floor's too; IDLE_REST_ONLY=1 stops after the side-by-side figures.
# The floor is build/bench/floor_labels beside the program's build (-DTESSALY_BENCH=ON).
set -euo pipefail
tessaly=$(realpath "$1"); seconds="${2:-60}"
floor="$(dirname "$tessaly")/../../bench/floor_labels"
[ -x "$floor" ] || { echo "idle.sh: build the floor program first (-DTESSALY_BENCH=ON, target floor_labels)" >&2; exit 2; }
command -v conky >/dev/null || { echo "idle.sh: needs conky (apt-get install conky-std)" >&2; exit 2; }
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    "$tessaly" quit >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
export TESSALY_HOME="$work/data"
mkdir -p "$TESSALY_HOME" "$HOME/Desktop"
# A Desktop with files of several kinds, so the zones have something to show.
for i in $(seq 1 12); do
    printf 'note %s\n' "$i" >"$HOME/Desktop/note $i.txt"
    printf '%%PDF-1.4\n' >"$HOME/Desktop/paper $i.pdf"
done
convert -size 64x64 xc:steelblue "$HOME/Desktop/picture.png" 2>/dev/null || true
here=$(dirname "$(realpath "$0")")

ask=(dbus-send --session --print-reply --dest=io.tessaly.Tessaly /io/tessaly/Tessaly
     io.tessaly.Tessaly.Control.Widgets)
start_tessaly() { # [wrapper...]: starts it (Studio stays closed) and waits until it answers
    "$@" "$tessaly" >"$work/tessaly.log" 2>&1 &
    tessaly_pid=$!
    pids+=("$tessaly_pid")
    until "${ask[@]}" >/dev/null 2>&1; do sleep 0.1; done
}
# A first run writes the first-run layout; marking it onboarded keeps Studio's welcome closed.
start_tessaly
"$tessaly" quit >/dev/null
wait "$tessaly_pid" || true
python3 - "$TESSALY_HOME/layout.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["onboarded"] = True
json.dump(doc, open(path, "w"))
PY

start_conky() { # [wrapper...]
    "$@" conky -c "$here/idle-conky.conf" >"$work/conky.log" 2>&1 &
    conky_pid=$!
    pids+=("$conky_pid")
}

start_floor() {
    "$floor" >"$work/floor.log" 2>&1 &
    floor_pid=$!
    pids+=("$floor_pid")
}

start_tessaly
start_conky
start_floor
sleep 20 # every panel painted, first samples taken, fonts and caches settled

python3 "$here/idle_measure.py" "$seconds" "Tessaly=$tessaly_pid" "Conky=$conky_pid" \
    "Floor=$floor_pid"
if [ -n "${IDLE_MAPPINGS:-}" ]; then
    rows=$(( IDLE_MAPPINGS > 1 ? IDLE_MAPPINGS : 40 ))
    python3 "$here/memory_by_mapping.py" "$tessaly_pid" "$rows"
    if [ -n "${IDLE_FLOOR_MAPPINGS:-}" ]; then
        echo "floor:"
        python3 "$here/memory_by_mapping.py" "$floor_pid" "$rows"
    fi
fi
kill "$floor_pid"
# IDLE_REST_ONLY=1: only the side-by-side figures at rest (the quick comparison while tuning).
if [ -n "${IDLE_REST_ONLY:-}" ]; then exit 0; fi

if [ -n "${IDLE_SHOT:-}" ]; then import -window root "$IDLE_SHOT"; fi

# Every panel covered: a full-screen window above them all.
xterm -geometry 400x200+0+0 -e sleep 100000 &
cover=$!
pids+=("$cover")
for _ in $(seq 50); do xdotool search --pid "$cover" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 5
echo "every panel covered:"
python3 "$here/idle_measure.py" "$seconds" "Tessaly=$tessaly_pid"
kill "$cover"
sleep 2

# The screen locked: a screen saver (the owner of its bus name) says so on the session bus.
/usr/bin/python3 "$here/fake_screensaver.py" >"$work/saver.log" 2>&1 &
saver=$!
pids+=("$saver")
sleep 5
grep -q active "$work/saver.log" || { echo "idle.sh: the stand-in screen saver did not start" >&2; exit 1; }
echo "screen locked:"
python3 "$here/idle_measure.py" "$seconds" "Tessaly=$tessaly_pid"
kill "$saver"

if command -v xtrace >/dev/null; then
    # X requests: each program once more, alone, through xtrace's proxy display. Requests are
    # counted over the window after a 10 s settle.
    "$tessaly" quit >/dev/null 2>&1 || true
    wait "$tessaly_pid" 2>/dev/null || true
    kill "$conky_pid" 2>/dev/null || true
    wait "$conky_pid" 2>/dev/null || true
    trace_seconds=$(( seconds < 30 ? seconds : 30 ))
    fake=":$(( 300 + RANDOM % 300 ))"
    requests() { grep -c ':<:' "$1" 2>/dev/null || true; }
    for who in Tessaly Conky; do
        log="$work/$who.xtrace"
        if [ "$who" = Tessaly ]; then
            xtrace -n -D "$fake" -o "$log" -- "$tessaly" >/dev/null 2>&1 &
        else
            xtrace -n -D "$fake" -o "$log" -- conky -c "$here/idle-conky.conf" >/dev/null 2>&1 &
        fi
        trace_pid=$!
        pids+=("$trace_pid")
        sleep 10
        before=$(requests "$log")
        sleep "$trace_seconds"
        after=$(requests "$log")
        if [ "$who" = Tessaly ]; then "$tessaly" quit >/dev/null 2>&1 || true; fi
        pkill -f "conky -c $here/idle-conky.conf" 2>/dev/null || true
        kill "$trace_pid" 2>/dev/null || true
        wait "$trace_pid" 2>/dev/null || true
        awk -v n=$((after - before)) -v s="$trace_seconds" -v name="$who" \
            'BEGIN { printf "%-8s X requests: %.1f per second\n", name, n / s }'
    done
fi
