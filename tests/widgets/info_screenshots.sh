#!/usr/bin/env bash
# Re-makes the screenshots of the system, weather, now playing and photo widgets in four themes
# on a virtual desktop with a compositor and a generated wallpaper.
#   tests/widgets/info_screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../shots_on_desktop.sh" "${1:?build folder}" "${2:?output folder}" tests/widgets/info_shots
