#!/usr/bin/env bash
# Runs a screenshot tool on a virtual desktop with a compositor and a generated wallpaper, so
# translucent widgets are shot over something: builds the tool's target (and any others named),
# then runs it with the output folder as its argument.
#   tests/shots_on_desktop.sh BUILD_DIR OUTPUT_DIR TOOL_PATH_IN_BUILD [MORE_TARGETS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
tool=${3:?tool path inside the build folder}
shift 3
cmake --build "$build" --target "$(basename "$tool")" "$@" >/dev/null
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
"$build/$tool" "$out"
kill \$comp
INNER
chmod +x "$work/run.sh"
"$root/scripts/with-desktop" "$work/run.sh"
ls "$out"
