#!/usr/bin/env bash
# Studio through the real program: the first launch opens Welcome by itself, a second launch
# and "tessaly studio SECTION" open it, an unknown section is refused, and a launch after
# onboarding opens nothing.
#   e2e_studio.sh PATH_TO_TESSALY      (run inside scripts/with-desktop)
set -uo pipefail
tessaly="${1:-}"
if [ -z "$tessaly" ] || [ ! -x "$tessaly" ]; then
    echo "FAIL: no tessaly executable at '$tessaly'" >&2
    exit 1
fi
work=$(mktemp -d /tmp/tessaly-studio-e2e.XXXXXX)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME/Desktop"
unset TESSALY_TEST_MODE QT_QPA_PLATFORM
export TESSALY_HOME="$work/data/tessaly"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what="$1"; shift; "$@" || fail "$what"; }
pids=()
cleanup() { for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT

start() {
    "$tessaly" >"$work/out.log" 2>"$work/err.log" &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 200); do
        "$tessaly" widgets >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "instance did not answer"
}
studio_window() { xwininfo -root -tree 2>/dev/null | grep '"Tessaly Studio"' | awk '{print $1}' | head -1; }
wait_studio() {
    for _ in $(seq 100); do [ -n "$(studio_window)" ] && return 0; sleep 0.05; done
    return 1
}
stop() { "$tessaly" quit >/dev/null 2>&1; wait "$pid" 2>/dev/null; }

# --- first launch: Welcome opens by itself, with a taskbar entry ---
start
check "first launch opens Studio" wait_studio
id=$(studio_window)
state=$(xprop -id "$id" _NET_WM_STATE 2>/dev/null)
check "Studio is in the taskbar" bash -c "! grep -q SKIP_TASKBAR <<<'$state'"
size=$(xwininfo -id "$id" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w"x"h}')
check "Studio is 1000 by 660 (got $size)" [ "$size" = "1000x660" ]

# --- the control bus: sections by name, unknown names refused ---
out=$("$tessaly" studio gallery 2>&1); rc=$?
check "studio gallery succeeds ($out)" [ $rc -eq 0 ]
out=$("$tessaly" studio nowhere 2>&1); rc=$?
check "unknown section fails" [ $rc -ne 0 ]
check "unknown section is named" grep -q "nowhere" <<<"$out"
check "still one Studio window" [ "$(xwininfo -root -tree | grep -c '"Tessaly Studio"')" -eq 1 ]
stop

# --- after onboarding nothing opens at launch; a second launch opens Studio ---
sed -i -E 's/"onboarded": *false/"onboarded": true/' "$TESSALY_HOME/layout.json"
check "document says onboarded" grep -Eq '"onboarded": *true' "$TESSALY_HOME/layout.json"
start
sleep 1.2 # three times the first-run delay
check "no Studio after onboarding" [ -z "$(studio_window)" ]
"$tessaly"; rc=$?
check "second launch exits 0" [ $rc -eq 0 ]
check "second launch opens Studio" wait_studio
check "first instance keeps running" kill -0 "$pid"
stop

# --- at a scale of 2 (960 x 540 logical) Studio opens whole on the screen, frame included ---
export QT_SCALE_FACTOR=2
start
"$tessaly" studio >/dev/null 2>&1
check "scaled: studio opens" wait_studio
id=$(studio_window)
read -r root_w root_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
frame() { # the Studio window with the window manager's frame: x y width height
    read -r x y w h < <(xwininfo -id "$id" |
        awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
             /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}
inside() {
    read -r fx fy fw fh < <(frame)
    [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$root_w" ] && [ $((fy + fh)) -le "$root_h" ]
}
# Framed once the window manager has said how (the frame extents appear).
for _ in $(seq 100); do xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '=' && break; sleep 0.05; done
settled=1
for _ in $(seq 100); do inside && { settled=0; break; }; sleep 0.05; done
check "scaled: the whole frame is on the screen ($(frame) on ${root_w}x$root_h)" [ $settled -eq 0 ]
check "scaled: the window has its frame" [ "$(frame)" != "$(xwininfo -id "$id" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')" ]
stop
unset QT_SCALE_FACTOR

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all Studio checks passed"
