#!/usr/bin/env bash
# Re-makes the screenshots of the time widgets (clocks, calendar, agenda, timer, stopwatch,
# countdown, progress, quote, battery) at their catalogue and minimum sizes in the Paper,
# Midnight and Sunset themes, on a virtual desktop with a compositor and a wallpaper.
#   tests/widgets/time_screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../shots_on_desktop.sh" "${1:?build folder}" "${2:?output folder}" tests/widgets/time_shots
