# What every layer-panel test in a headless sway session sets up first; sourced by the
# scripts beside it, inside scripts/with-sway. `work_name` names the scratch folder.
#   work, TESSALY_HOME   a scratch folder, removed at exit (TESSALY_KEEP=DIR keeps a failed
#                        run's logs and screenshots there)
#   fail MESSAGE         counts a failed check; the script exits with the count
#   pids                 processes killed at exit
#   out_w, out_h         the first output's logical size, as sway lays it out
#   launch [VAR=VALUE…]  starts "$tessaly" with a WAYLAND_DEBUG log in $work/wayland.log and
#                        waits until it answers (sets pid)
#   wait_for SECONDS COMMAND…   polls COMMAND every 0.1 s
work=$(mktemp -d "/tmp/tessaly-${work_name:-layer}.XXXXXX")
export TESSALY_HOME="$work/data"
unset TESSALY_TEST_MODE QT_QPA_PLATFORM
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
    [ "$failures" -gt 0 ] && [ -n "${TESSALY_KEEP:-}" ] && cp -r "$work" "$TESSALY_KEEP"
    rm -rf "$work"
}
trap cleanup EXIT

read -r out_w out_h < <(swaymsg -t get_outputs | jq -r '.[0].rect | "\(.width) \(.height)"')

launch() {
    env "$@" WAYLAND_DEBUG=client "$tessaly" >"$work/out.log" 2>"$work/wayland.log" &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 200); do
        "$tessaly" widgets >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null \
            || { fail "tessaly exited: $(grep -v '^\[' "$work/wayland.log" | head)"; exit 1; }
        sleep 0.05
    done
    fail "tessaly did not answer"
    exit 1
}

wait_for() {
    local limit=$(($1 * 10))
    shift
    for _ in $(seq "$limit"); do "$@" && return 0; sleep 0.1; done
    return 1
}
