#!/usr/bin/env bash
# Re-makes the screenshots of the note, to-do, label, links, launcher, calculator and ambient
# sound widgets: a light, a dark and a gradient theme, each at the kinds' catalogue sizes and at
# their minimum sizes, on a virtual desktop with a compositor and a generated wallpaper.
#   tests/widgets/text_screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../shots_on_desktop.sh" "${1:?build folder}" "${2:?output folder}" tests/widgets/text_shots
