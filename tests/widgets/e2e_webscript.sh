#!/usr/bin/env bash
# The real program: the first-run layout maps no web engine; adding a web widget maps it;
# without the widget a restarted program maps none again. A script widget whose command came
# without approval (as an import leaves it) runs nothing for 10 s, while an approved one runs.
# Prints the resident memory with and without a web widget.
#   e2e_webscript.sh PROGRAM
set -uo pipefail
source "$(cd "$(dirname "$0")/../app" && pwd)/e2e_common.sh" "$1"

engine_mapped() { grep -q libQt6WebEngine "/proc/$1/maps"; }
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
wait_for() { # SECONDS COMMAND...: true once the command succeeds within the time
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do [ $SECONDS -ge $deadline ] && return 1; sleep 0.2; done
}
layout="$TESSALY_HOME/layout.json"

start || exit 1
sleep 3
check "first-run layout maps no web engine" bash -c "! grep -q libQt6WebEngine /proc/$pid/maps"
# Nor a GL driver: the toolkit's shared GL context is made for the engine only.
check "first-run layout loads no GL driver" bash -c "! grep -q '_dri\.so' /proc/$pid/maps"
without=$(rss_kib "$pid")

"$tessaly" add web >/dev/null || fail "adding a web widget"
check "a web widget maps the engine" wait_for 60 engine_mapped "$pid"
sleep 5
with=$(rss_kib "$pid")
check "the root notice is said once" test "$(grep -c 'without the web engine' "$work/err.log")" -le 1

# Two script widgets: one approved, one whose command came without approval.
"$tessaly" add script >/dev/null
"$tessaly" add script >/dev/null
"$tessaly" quit || fail "quit"
wait "$pid" 2>/dev/null
jq --arg ok "touch '$work/approved-ran'" --arg bad "touch '$work/imported-ran'" '
  (.profiles[].widgets) |= (map(select(.kind != "web"))
    | (map(.kind) | index("script")) as $first
    | to_entries | map(
        if .value.kind == "script" and .key == $first then
          .value.config.command = $ok | .value.config.approvedCommand = $ok
        elif .value.kind == "script" then
          .value.config.command = $bad | del(.value.config.approvedCommand)
        else . end | .value))' "$layout" > "$work/layout.json" && mv "$work/layout.json" "$layout"
check "layout holds no web widget" bash -c "! grep -q '\"web\"' '$layout'"

start || exit 1
check "the approved command runs" wait_for 20 test -e "$work/approved-ran"
sleep 10
check "the unapproved command has not run after 10 s" test ! -e "$work/imported-ran"
check "restarted without a web widget: no web engine" bash -c "! grep -q libQt6WebEngine /proc/$pid/maps"
"$tessaly" quit || fail "quit"
wait "$pid" 2>/dev/null

echo "resident memory: first-run layout ${without} KiB, with a web widget ${with} KiB"
finish "web engine on demand, script approval held"
