#!/usr/bin/env bash
# A newcomer's wait: from a fresh clone to the first widget on screen, with the packages
# already installed. Clones this repository's HEAD into a temporary folder, runs its
# scripts/run on a private virtual display with a window manager and a private bus, and stops
# the clock when the program says its first panel is painted ("tessaly.startup" logging). The
# compiler cache is off, so the build is a cold one. Prints the wall time and the build's
# processor time (user + system, load-independent enough to compare runs on a busy machine).
#   bench/first_widget.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/tessaly-first.XXXXXX)
cleanup() {
    [ -n "${run_pid:-}" ] && kill -- -"$run_pid" 2>/dev/null || true
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    # The document portal, started on a standard bus, mounts itself in the home's cache.
    fusermount3 -u -z "$work/home/.cache/doc" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
git clone -q "$root" "$work/clone"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
export HOME="$work/home" CCACHE_DISABLE=1 QT_LOGGING_RULES="tessaly.startup.info=true"
mkdir -p "$HOME"
start=$(date +%s.%N)
set -m
dbus-run-session -- "$work/clone/scripts/run" >"$work/run.log" 2>&1 &
run_pid=$!
set +m
until grep -q "first panel painted" "$work/run.log" 2>/dev/null; do
    kill -0 "$run_pid" 2>/dev/null || { cat "$work/run.log" >&2; exit 1; }
    sleep 0.2
done
end=$(date +%s.%N)
build_cpu=$(awk 'NR > 1 { s += $2 - $1 } END { printf "%.0f", s / 1000 }' \
    "$work/clone/build-run/.ninja_log")
steps=$(awk 'NR > 1' "$work/clone/build-run/.ninja_log" | wc -l)
awk -v s="$start" -v e="$end" -v c="$build_cpu" -v n="$steps" \
    'BEGIN { printf "clone to first widget: %.0f s wall; build: %d steps, %s s of compile and link time\n", e - s, n, c }'
