#!/usr/bin/env bash
# Re-makes the screenshots of zones: grid and list, selection, type tabs, the filter, a rolled
# up zone, a drag over a zone and a folder tile, and the empty states, in a dark and a light
# theme, on a virtual desktop with a compositor and a generated wallpaper.
#   tests/files/zoneview/zone_screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../../shots_on_desktop.sh" "${1:?build folder}" "${2:?output folder}" tests/files/zoneview/zone_shots
