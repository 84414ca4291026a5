#!/usr/bin/env bash
# Re-makes the screenshots of the web, script, shortcuts, crypto and reminders widgets on a
# virtual desktop with a compositor and a generated wallpaper.
#   tests/widgets/web_script_screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../shots_on_desktop.sh" "${1:?build folder}" "${2:?output folder}" tests/widgets/web_script_shots tessaly_web
