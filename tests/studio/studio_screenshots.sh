#!/usr/bin/env bash
# Re-makes the screenshots of Studio: Welcome, the Widget Gallery, My Desktop with the inspector
# of a clock and of a zone, a section still to come; and the real program's first launch, whose
# Welcome opens by itself, captured from the virtual screen.
#   tests/studio/studio_screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?build folder}
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
cmake --build "$build" --target studio_shots tessaly >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
set -e
export QT_QPA_PLATFORM=xcb
export HOME="$work/home" TESSALY_HOME="$work/data"
mkdir -p "\$HOME/Desktop" "\$TESSALY_HOME"
"$build/tests/studio/studio_shots" "$out"
"$build/src/app/tessaly" &
pid=\$!
for _ in \$(seq 100); do
    xwininfo -root -tree | grep -q '"Tessaly Studio"' && break
    sleep 0.1
done
sleep 1
import -window root "$out/launch-first-run.png"
"$build/src/app/tessaly" quit || true
wait \$pid || true
INNER
chmod +x "$work/run.sh"
"$root/scripts/with-desktop" "$work/run.sh"
ls "$out"
