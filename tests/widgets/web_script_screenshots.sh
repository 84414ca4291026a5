#!/usr/bin/env bash
# Re-makes the screenshots of the web, script, shortcuts, crypto and reminders widgets on a
# virtual desktop with a compositor and a generated wallpaper.
#   tests/widgets/web_script_screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?build folder}
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
cmake --build "$build" --target web_script_shots tessaly_web >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 1920x1080 gradient:'#1f4e6b'-'#5b3d6e' \
    \( -size 1920x1080 xc:none -fill '#f3a683' -draw 'circle 1450,320 1450,620' \
       -fill '#78e08f' -draw 'circle 380,820 380,1020' -blur 0x90 \) -composite "$work/wall.png"
cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
set -e
hsetroot -cover "$work/wall.png" >/dev/null
xcompmgr >/dev/null 2>&1 &
comp=\$!
sleep 0.5
"$build/tests/widgets/web_script_shots" "$out"
kill \$comp
INNER
chmod +x "$work/run.sh"
"$root/scripts/with-desktop" "$work/run.sh"
ls "$out"
