#!/usr/bin/env bash
# Kills the program with SIGKILL at random moments while and after widgets are added, round
# after round, and checks what is on disk after each kill: layout.json parses and holds the widgets it
# held before the round plus the first k added in the round, in order, for some k (saves lag
# behind, so k may be short; never a mix, never a truncated file), and every backup parses.
#   crash_saves.sh PATH_TO_TESSALY ROUNDS      (run inside scripts/with-desktop)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_common.sh
. "$here/e2e_common.sh" "$1"
rounds="${2:-20}"
layout="$TESSALY_HOME/layout.json"

# The ids of the active profile's widgets in the document, one a line ("" when unreadable).
saved_ids() {
    jq -r '(.activeProfileID) as $a | .profiles[] | select(.id == $a) | .widgets[].id' \
        "$layout" 2>/dev/null
}

start || finish ""
"$tessaly" quit >/dev/null; wait "$pid"
longest=0
saved_rounds=0
# Every widget is a window the program maps at start, so a long run would slow to a crawl as
# the layout grows. Between rounds (nothing running) the active profile is cut back to its
# first widgets; that cut document is the "before" of the next round like any other.
trim_layout() {
    local count
    count=$(saved_ids | wc -l)
    [ "$count" -gt 60 ] || return 0
    jq '(.activeProfileID) as $a | .profiles |= map(if .id == $a then .widgets |= .[0:20] else . end)' \
        "$layout" >"$layout.trim" && mv "$layout.trim" "$layout"
}

for round in $(seq "$rounds"); do
    jq -e . "$layout" >/dev/null 2>&1 || { fail "round $round: layout.json does not parse"; break; }
    trim_layout
    mapfile -t before < <(saved_ids)
    start || break
    added=()
    # Adds for up to a second, then a pause of up to 1.2 s: saves follow the last change by
    # 0.6 s, so kills fall before, during and after a save.
    stream_ms=$((RANDOM % 1000))
    pause_ms=$((RANDOM % 1200))
    deadline_ms=$((stream_ms + pause_ms))
    began=$(date +%s%3N)
    while [ $(( $(date +%s%3N) - began )) -lt "$stream_ms" ]; do
        id=$("$tessaly" add clock.digital 2>/dev/null) && added+=("$id")
    done
    sleep "$(printf '0.%03d' "$pause_ms")"
    kill -KILL "$pid"; wait "$pid" 2>/dev/null
    if ! jq -e . "$layout" >/dev/null 2>&1; then
        fail "round $round: layout.json does not parse after a kill at ${deadline_ms} ms"
        cp "$layout" "/tmp/tessaly-crash-round-$round.json" 2>/dev/null
        break
    fi
    mapfile -t after < <(saved_ids)
    kept=$(( ${#after[@]} - ${#before[@]} ))
    expected=("${before[@]}" "${added[@]:0:$(( kept < 0 ? 0 : kept ))}")
    if [ "$kept" -lt 0 ] || [ "$kept" -gt "${#added[@]}" ] ||
        [ "${after[*]}" != "${expected[*]}" ]; then
        fail "round $round: the document is not the one before plus a prefix of the adds" \
             "(${#before[@]} before, ${#added[@]} added, ${#after[@]} saved)"
        break
    fi
    [ "${#added[@]}" -gt "$longest" ] && longest=${#added[@]}
    [ "$kept" -gt 0 ] && saved_rounds=$((saved_rounds + 1))
    [ -n "${TESSALY_DEBUG_CRASH:-}" ] && echo "round $round: kill at $deadline_ms ms, ${#added[@]} added, $kept saved" >&2
    for backup in "$TESSALY_HOME"/Backups/*.json; do
        [ -e "$backup" ] || continue
        jq -e . "$backup" >/dev/null 2>&1 || fail "round $round: backup $(basename "$backup") is not whole"
    done
    [ "$failures" -eq 0 ] || break
done
# Over ten rounds some kills must come after a save, or the check above proved nothing.
[ "$rounds" -lt 10 ] || [ "$saved_rounds" -gt 0 ] || fail "no round saved any added widget"
finish "crash_saves: $rounds rounds ($saved_rounds saved adds before the kill), up to $longest widgets added in a round; every document whole"
