# Shared by end-to-end scripts, sourced with the program's path as "$1": a private home and data
# folder, checks that count failures, processes ended at exit, and starting an instance.
tessaly="$1"
[ -x "$tessaly" ] || { echo "FAIL: no program at $tessaly" >&2; exit 1; }
work=$(mktemp -d /tmp/tessaly-e2e.XXXXXX)
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
unset TESSALY_TEST_MODE QT_QPA_PLATFORM
export TESSALY_HOME="$work/data"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what="$1"; shift; "$@" || fail "$what"; }
pids=()
cleanup() { for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT

# Starts an instance (its output in $work/out.log and err.log) and waits until it answers.
start() {
    "$tessaly" >"$work/out.log" 2>"$work/err.log" &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 400); do
        "$tessaly" widgets >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || { fail "instance exited early: $(cat "$work/err.log")"; return 1; }
        sleep 0.05
    done
    fail "instance did not answer"
    return 1
}

# Ends the script: exit 1 with the count when a check failed, else says "$1".
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "$1"
}
