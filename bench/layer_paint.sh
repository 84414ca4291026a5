#!/usr/bin/env bash
# One repaint of a clock-sized panel as a layer surface and as an X11 window through XWayland,
# in a headless sway session (medians of 5 runs of 250 repaints each):
#   scripts/with-sway bench/layer_paint.sh build/bench/bench_platform_layerpaint
#   TESSALY_SWAY_SCALE=2 scripts/with-sway bench/layer_paint.sh build/bench/bench_platform_layerpaint
set -euo pipefail
bench="$1"
run() { "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 | grep median; }
echo "scale ${TESSALY_SWAY_SCALE:-1}, layer surface:"
run
echo "scale ${TESSALY_SWAY_SCALE:-1}, X11 window (TESSALY_PANELS=x11):"
TESSALY_PANELS=x11 run
