#!/usr/bin/env bash
# Counts the X requests and CPU time bench_platform_coverage spends while a window is dragged
# over its 20 panels. Run on a display with a window manager:
#   scripts/with-desktop bench/coverage_drag.sh BUILD/bench/bench_platform_coverage [SECONDS]
# The program talks to the display through xtrace; its helper, the window being dragged, talks
# to the display directly and is not counted.
set -euo pipefail
program="$1"
seconds="${2:-10}"
log=$(mktemp /tmp/tessaly-xtrace.XXXXXX)
trap 'rm -f "$log"' EXIT
fake=":$(( ${DISPLAY#:} + 50 ))"
export TESSALY_BENCH_MOVER_DISPLAY="$DISPLAY"
xtrace -n -D "$fake" -o "$log" -- "$program" "$seconds"
# Requests are the client's lines ("NNN:<:"), between the two marker requests.
awk '/TESSALY_BENCH_DRAG_START/ { on = 1; next } /TESSALY_BENCH_DRAG_END/ { on = 0 }
     on && /^[0-9]+:<:/ { n++ } END { printf "X requests during the drag: %d\n", n }' "$log"
awk -v s="$seconds" '/TESSALY_BENCH_DRAG_START/ { on = 1; next } /TESSALY_BENCH_DRAG_END/ { on = 0 }
     on && /^[0-9]+:<:/ { n++ } END { printf "X requests per second: %.1f\n", n / s }' "$log"
