#!/usr/bin/env bash
# Processor time of the running program over one minute with the first-run layout on screen,
# first with every widget visible, then with a window covering the system stats widget (whose
# sampler then stops). Run inside scripts/with-desktop:
#   scripts/with-desktop bench/stats_idle.sh build/src/app/tessaly [SECONDS]
set -euo pipefail
tessaly="$1"; seconds="${2:-60}"
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; kill "$cover" 2>/dev/null || true; rm -rf "$work"' EXIT
export TESSALY_HOME="$work/data"
mkdir -p "$TESSALY_HOME"
"$tessaly" >/dev/null 2>&1 &
pid=$!
cover=""
ask=(dbus-send --session --print-reply --dest=io.tessaly.Tessaly /io/tessaly/Tessaly
     io.tessaly.Tessaly.Control.Widgets)
until "${ask[@]}" >/dev/null 2>&1; do sleep 0.1; done
sleep 5 # Studio's welcome page and the first samples settle
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
measure() {
    local before after
    before=$(ticks); sleep "$seconds"; after=$(ticks)
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
        'BEGIN { printf "%.2f s of CPU per minute\n", t / hz * 60 / s }'
}
[ -n "${STATS_SHOT:-}" ] && import -window root "$STATS_SHOT"
echo "visible: $(measure)"
# The stats widget sits 30 points above the bottom right corner, 320 by 140: cover it.
read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
xterm -geometry 70x14+$((width - 440))-0 -e sleep 100000 &
cover=$!
sleep 5
echo "covered: $(measure)"
