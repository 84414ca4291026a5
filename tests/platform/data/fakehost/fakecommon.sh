# Sourced by the fake desktop tools. Everything lives in the folder $FAKEHOST_STATE:
#   calls.log   one line per call: the tool's name and each argument, separated by tabs
#   fail, hang  "read", "write" or "any": calls of that kind fail, or never answer
#   gate        while it exists, writes wait (at most 30 s) before doing anything
#   ignore      while it exists, writes succeed without changing anything (a gsettings with no
#               settings backend or no bus to reach it)
state="${FAKEHOST_STATE:?FAKEHOST_STATE not set}"
{
    printf '%s' "$(basename "$0")"
    printf '\t%s' "$@"
    printf '\n'
} >>"$state/calls.log"

# fake_call read|write: applies the fail, hang and delay settings to a call of that kind.
fake_call() {
    local kind="$1" mode
    mode=$(cat "$state/hang" 2>/dev/null)
    if [ "$mode" = "$kind" ] || [ "$mode" = any ]; then exec sleep 60; fi
    mode=$(cat "$state/fail" 2>/dev/null)
    if [ "$mode" = "$kind" ] || [ "$mode" = any ]; then
        echo "fake failure of a $kind" >&2
        exit 1
    fi
    if [ "$kind" = write ]; then
        for _ in $(seq 600); do [ -f "$state/gate" ] || break; sleep 0.05; done
    fi
}
