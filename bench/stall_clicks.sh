#!/usr/bin/env bash
# The stall watchdog during a double-click storm on an XFCE desktop whose icons are shown: the
# real xfconf-query and xfconf daemon (started on the private bus) hold xfdesktop's icon style.
# Prints the watchdog's figures (longest stall of the main thread, wall and CPU time) over the
# storm alone (the launch left out).
#   scripts/with-desktop bench/stall_clicks.sh PATH_TO_TESSALY [PRELOAD_LIBRARY] [DOUBLE_CLICKS]
# PRELOAD_LIBRARY (build/bench/libstall_preload.so) measures a build without the watchdog.
set -euo pipefail
tessaly="$1"
preload="${2:-}"
clicks="${3:-150}"
work=$(mktemp -d /tmp/tessaly-stall.XXXXXX)
trap 'rm -rf "$work"' EXIT
unset TESSALY_TEST_MODE QT_QPA_PLATFORM TESSALY_STALL_LOG
export TESSALY_HOME="$work/data" XDG_CURRENT_DESKTOP=XFCE
log="$work/stall.txt"

answering() {
    for _ in $(seq 400); do "$tessaly" widgets >/dev/null 2>&1 && return 0; sleep 0.05; done
    echo "stall_clicks: the program did not answer" >&2
    exit 1
}
stopped() {
    for _ in $(seq 400); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
    return 1
}

# A first run writes the layout; zones then leave the desktop's icons alone, so every
# double-click is the desktop's and only the "icons shown?" question is Tessaly's.
"$tessaly" >/dev/null 2>&1 &
pid=$!
answering
"$tessaly" quit >/dev/null
stopped "$pid"
jq '.zonesReplaceIcons = false' "$TESSALY_HOME/layout.json" >"$work/layout.json"
mv "$work/layout.json" "$TESSALY_HOME/layout.json"
xfconf-query -c xfce4-desktop -p /desktop-icons/style -n -t int -s 2

if [ -n "$preload" ]; then
    env TESSALY_STALL_LOG="$log" LD_PRELOAD="$preload" "$tessaly" >/dev/null 2>&1 &
else
    env TESSALY_STALL_LOG="$log" "$tessaly" >/dev/null 2>&1 &
fi
pid=$!
answering
sleep 3 # launch settles

# Two spots of bare desktop (the pointer over the root window), far apart: each double-click
# lands away from the one before, so none of them continues the last into a triple click.
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
spots=()
for at in "1910 1070" "10 1070" "1910 10" "10 10" "960 1070"; do
    xdotool mousemove $at
    eval "$(xdotool getmouselocation --shell)"
    [ "$(printf '0x%x' "$WINDOW")" = "$root" ] && spots+=("$at")
done
[ "${#spots[@]}" -ge 2 ] || { echo "stall_clicks: too little bare desktop" >&2; exit 1; }
kill -USR2 "$pid" # the figures count from here: the storm only
sleep 0.2
started=$(date +%s.%N)
for i in $(seq "$clicks"); do
    xdotool mousemove ${spots[$((i % 2))]} click --repeat 2 --delay 30 1
    sleep 0.12
done
ended=$(date +%s.%N)
spot="${spots[0]} and ${spots[1]}"
"$tessaly" quit >/dev/null
stopped "$pid"
echo "double_clicks $clicks at $spot over $(echo "$ended - $started" | bc) s"
cat "$log"
