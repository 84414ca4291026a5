#!/usr/bin/env bash
# Re-makes the screenshots of the widget chrome: every built-in theme, edit mode, hover handles,
# the context menu, one widget per material and picture backgrounds, on a virtual desktop with
# a compositor (so translucency shows) and a generated wallpaper; then every material with the
# shadow on and off over a busy wallpaper, with the compositor and without one.
#   tests/desktop/chrome_screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?build folder}
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
cmake --build "$build" --target chrome_shots >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 1920x1080 gradient:'#1f4e6b'-'#5b3d6e' \
    \( -size 1920x1080 xc:none -fill '#f3a683' -draw 'circle 1450,320 1450,620' \
       -fill '#78e08f' -draw 'circle 380,820 380,1020' -blur 0x90 \) -composite "$work/wall.png"
convert -size 1600x1000 gradient:'#ffb347'-'#b33939' \
    -fill '#ffffff' -draw 'circle 1100,300 1100,420' -fill '#2c3e50' \
    -draw 'polygon 0,1000 500,450 900,800 1250,520 1600,1000' "$work/photo.jpg"
convert -size 1920x1080 -seed 7 plasma:fractal \
    \( -size 480x270 pattern:checkerboard -negate -scale 400% \) -compose overlay -composite \
    "$work/busy.png"
cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
set -e
hsetroot -cover "$work/wall.png" >/dev/null
xcompmgr >/dev/null 2>&1 &
comp=\$!
sleep 0.5
"$build/tests/desktop/chrome_shots" "$out" "$work/photo.jpg"
hsetroot -cover "$work/busy.png" >/dev/null
SHOTS_SHADOWS_ONLY=1 SHOTS_PREFIX=composited "$build/tests/desktop/chrome_shots" "$out" "$work/photo.jpg"
kill \$comp
sleep 0.5
SHOTS_SHADOWS_ONLY=1 SHOTS_PREFIX=plain "$build/tests/desktop/chrome_shots" "$out" "$work/photo.jpg"
INNER
chmod +x "$work/run.sh"
"$root/scripts/with-desktop" "$work/run.sh"
ls "$out"
