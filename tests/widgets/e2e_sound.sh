#!/usr/bin/env bash
# The real program and the ambient sound: the first-run layout, and a sound widget on the
# desktop, map no sound library; the widget's play button loads the sound plugin and a stream
# reaches the sound server; the button again ends the stream.
#   e2e_sound.sh PROGRAM        (inside scripts/with-desktop and with_sound_server.sh)
set -uo pipefail
source "$(cd "$(dirname "$0")/../app" && pwd)/e2e_common.sh" "$1"

maps_sound() { grep -q libQt6Multimedia "/proc/$pid/maps"; }
streams() { pactl list short sink-inputs | grep -c .; }
wait_for() { # SECONDS COMMAND...: true once the command succeeds within the time
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do [ $SECONDS -ge $deadline ] && return 1; sleep 0.2; done
}
title_of() { xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p'; }
geometry_of() { # x y w h of a window, top-left origin
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# The first-run layout without Studio's Welcome page, which would cover the sound widget.
mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"
start || exit 1
sleep 3
check "the first-run layout" test "$("$tessaly" widgets | jq length)" -eq 6
maps_sound && fail "the first-run layout maps Qt Multimedia"

"$tessaly" add noise >/dev/null || fail "adding a sound widget"
panel=
for _ in $(seq 100); do
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ','); do
        [ "$(title_of "$w")" = "Ambient Sound" ] && panel=$w
    done
    [ -n "$panel" ] && break
    sleep 0.1
done
[ -n "$panel" ] || fail "no window of the sound widget"
sleep 1
maps_sound && fail "a sound widget on the desktop maps Qt Multimedia before it plays"

# The play button is the round one at the left of the content, below the title: click down that
# column until the sound starts (a click beside the button does nothing).
read -r x y w h < <(geometry_of "$panel")
played=
for dy in $(seq 20 8 $((h - 10))); do
    xdotool mousemove --sync $((x + 14 + 20)) $((y + dy)) click 1
    if wait_for 2 maps_sound; then played=$dy; break; fi
done
[ -n "$played" ] || fail "the play button loaded no sound plugin"
check "the sound plugin beside the program is loaded" grep -q 'tessaly-sound.so' "/proc/$pid/maps"
check "a stream plays on the sound server" wait_for 10 test "$(streams)" -ge 1
if [ -n "$played" ]; then
    xdotool mousemove --sync $((x + 14 + 20)) $((y + played)) click 1
    check "the button again ends the stream" wait_for 10 test "$(streams)" -eq 0
fi

"$tessaly" quit || fail "quit"
wait "$pid" 2>/dev/null
finish "sound libraries loaded with the sound, and it plays"
