#!/usr/bin/env bash
# The stall watchdog during one operation driven from outside the program (its control commands
# and the desktop, through xdotool). Prints what was done and the watchdog's figures over the
# operation alone (the launch left out: SIGUSR2 starts the figures afresh once it settled).
#   scripts/with-desktop bench/stall_operations.sh PATH_TO_TESSALY PRELOAD_LIBRARY OPERATION [N]
# PRELOAD_LIBRARY (build/bench/libstall_preload.so) measures a build without the watchdog; ""
# for one that carries it. OPERATION and N:
#   running   [300]   a launcher over 30 s with N more processes and N desktop entries; a new
#                     entry written halfway (the application folders are read again)
#   reminders [3000]  five reminders typed into the Reminders widget, its calendar root holding
#                     a folder of N event files before the one with the task list
#   preview   [8000]  the built-in preview of an NxN PNG opened three times (Ctrl+A, Space in a
#                     folder zone showing it), each left open until the picture is decoded
#   shelf     [2000]  a shelf of N files, refreshed ten times by widgets added beside it
#   resize    [120]   a translucent panel resized by dragging its edit-mode grip N steps of 2 px
set -euo pipefail
tessaly="$1"
preload="$2"
operation="$3"
count="${4:-}"
work=$(mktemp -d /tmp/tessaly-stallop.XXXXXX)
helpers=()
cleanup() {
    for p in "${helpers[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
unset TESSALY_TEST_MODE QT_QPA_PLATFORM TESSALY_STALL_LOG
export TESSALY_HOME="$work/data"
log="$work/stall.txt"
layout="$TESSALY_HOME/layout.json"

answering() {
    for _ in $(seq 600); do "$tessaly" widgets >/dev/null 2>&1 && return 0; sleep 0.05; done
    echo "stall_operations: the program did not answer" >&2
    exit 1
}
stopped() {
    for _ in $(seq 600); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
    return 1
}
# A first run without the watchdog writes the first-run layout (the Welcome page left out) with
# the widget PRESET added, whose id goes to $added.
first_run() {
    mkdir -p "$TESSALY_HOME"
    printf '{"onboarded": true}\n' >"$layout"
    "$tessaly" >/dev/null 2>&1 &
    local first=$!
    answering
    added=$("$tessaly" add "$1")
    "$tessaly" quit >/dev/null
    stopped "$first"
}
# Keeps only the added widget in the layout, its configuration merged with the JSON object $1.
only_added() {
    jq --arg id "$added" --argjson config "$1" \
        '.profiles[].widgets |= map(select((.id | ascii_downcase | ltrimstr("{") | rtrimstr("}"))
                                           == ($id | ascii_downcase | ltrimstr("{") | rtrimstr("}")))
                                    | .config += $config)' "$layout" >"$work/layout.json"
    [ "$(jq '[.profiles[].widgets[]] | length' "$work/layout.json")" -ge 1 ] ||
        { echo "stall_operations: widget $added not in the layout" >&2; exit 1; }
    mv "$work/layout.json" "$layout"
}
# Starts the measured run and waits until it answers and its launch settled.
launch() {
    if [ -n "$preload" ]; then
        env TESSALY_STALL_LOG="$log" LD_PRELOAD="$preload" "$tessaly" >/dev/null 2>&1 &
    else
        env TESSALY_STALL_LOG="$log" "$tessaly" >/dev/null 2>&1 &
    fi
    pid=$!
    answering
    sleep 4
}
title_of() { xprop -id "$1" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p'; }
# The top-level window titled $1 (waits for it), in $window.
window_titled() {
    window=
    for _ in $(seq 100); do
        for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ','); do
            [ "$(title_of "$w")" = "$1" ] && window=$w
        done
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    echo "stall_operations: no window titled $1" >&2
    exit 1
}
windows() { # the titles of the top-level windows, joined by commas
    local titles=()
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ','); do
        titles+=("$(title_of "$w")")
    done
    (IFS=,; echo "[${titles[*]}]")
}
geometry_of() { # x y w h of a window, top-left origin
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
measure() { kill -USR2 "$pid"; sleep 0.2; started=$(date +%s.%N); }
report() {
    local ended
    ended=$(date +%s.%N)
    "$tessaly" quit >/dev/null
    stopped "$pid"
    echo "$operation ${count}: $1 over $(echo "$ended - $started" | bc) s"
    cat "$log"
}
desktop_entry() { # PATH NAME EXEC
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n' "$2" "$3" >"$1"
}

case "$operation" in
running)
    count="${count:-300}"
    apps="$XDG_DATA_HOME/applications"
    mkdir -p "$apps" "$work/bin"
    for i in $(seq "$count"); do
        desktop_entry "$apps/bench-app-$i.desktop" "Bench App $i" "$work/bin/bench-app-$i --flag"
    done
    first_run launcher
    only_added "$(jq -n --arg a "$apps" '{apps: [range(1; 6) | "\($a)/bench-app-\(.).desktop"]}')"
    for _ in $(seq "$count"); do
        sleep 600 &
        helpers+=($!)
    done
    launch
    window_titled "App Zone"
    measure
    sleep 15
    desktop_entry "$apps/bench-app-new.desktop" "Bench App New" "$work/bin/bench-app-new"
    sleep 15
    processes=(/proc/[0-9]*)
    report "a launcher shown, $count extra processes (${#processes[@]} in /proc), $count desktop entries"
    ;;
reminders)
    count="${count:-3000}"
    root="$work/calendars"
    mkdir -p "$root/events" "$root/tasks" "$XDG_CONFIG_HOME/tessaly"
    for i in $(seq "$count"); do
        printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:event-%s\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260%s01T090000Z\r\nDTEND:20260%s01T100000Z\r\nSUMMARY:Event %s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
            "$i" "$((i % 9 + 1))" "$((i % 9 + 1))" "$i" >"$root/events/event-$i.ics"
    done
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\nUID:task-1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:First task\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n' \
        >"$root/tasks/task-1.ics"
    printf '[General]\ncalendarRoot=%s\n' "$root" >"$XDG_CONFIG_HOME/tessaly/tessaly.conf"
    first_run reminders
    only_added '{}'
    launch
    window_titled "Reminders"
    read -r x y w h < <(geometry_of "$window")
    sleep 3 # the first read of the calendar files, on a worker in both builds
    measure
    for i in 1 2 3 4 5; do
        # The "New reminder" field is the bottom row of the content.
        xdotool mousemove --sync $((x + w / 2)) $((y + h - 30)) click 1
        sleep 0.3
        xdotool type --delay 20 "Bench reminder $i"
        xdotool key Return
        sleep 3
    done
    added_tasks=$(grep -l 'Bench reminder' "$root"/tasks/*.ics 2>/dev/null | wc -l)
    report "five reminders typed, $added_tasks written to the task list, $count event files"
    ;;
preview)
    count="${count:-8000}"
    picture="/tmp/tessaly-stall-${count}.png"
    [ -s "$picture" ] || convert -size "${count}x${count}" gradient:red-blue -depth 8 "$picture"
    mkdir -p "$work/pictures"
    cp "$picture" "$work/pictures/big.png"
    first_run zone.portal
    only_added "$(jq -n --arg s "$work/pictures" '{source: $s, title: "Pictures"}')"
    launch
    window_titled "Pictures"
    read -r x y w h < <(geometry_of "$window")
    sleep 3 # the thumbnail
    measure
    shown=()
    for _ in 1 2 3; do
        # The zone's empty lower part takes the focus; Ctrl+A selects the picture, Space opens it.
        xdotool mousemove --sync $((x + w - 30)) $((y + h - 30)) click 1
        sleep 0.3
        xdotool key ctrl+a
        sleep 0.2
        xdotool key space
        sleep 12
        shown+=("$(windows)")
        xdotool key Escape
        sleep 1
    done
    report "the preview of a ${count}x${count} PNG ($(stat -c %s "$picture") bytes) opened three times; windows while open: ${shown[*]}"
    ;;
shelf)
    count="${count:-2000}"
    mkdir -p "$work/shelf"
    for i in $(seq "$count"); do echo "$i" >"$work/shelf/file-$i.txt"; done
    first_run zone.shelf
    only_added "$(jq -n --arg d "$work/shelf" --argjson n "$count" \
        '{items: [range(1; $n + 1) | "\($d)/file-\(.).txt"]}')"
    launch
    window_titled "Shelf"
    measure
    # A widget added or removed changes the zones' claims: every zone refreshes.
    for _ in $(seq 10); do
        "$tessaly" add label >/dev/null
        sleep 1.5
    done
    listed=$("$tessaly" zones | jq '[.[] | select(.title == "Shelf") | .files | length] | add')
    report "a shelf of $count files ($listed shown), ten labels added beside it"
    ;;
resize)
    count="${count:-120}"
    first_run clock.digital
    only_added '{"material": "glass"}'
    launch
    window_titled "Clock"
    "$tessaly" edit >/dev/null
    sleep 1.5
    read -r x y w h < <(geometry_of "$window")
    from="${w}x${h}"
    measure
    for _ in 1 2; do
        # The grip sits in the bottom right corner, inside the window's shadow margin.
        xdotool mousemove --sync $((x + w - 30)) $((y + h - 30)) mousedown 1
        for step in $(seq "$count"); do
            xdotool mousemove $((x + w - 30 + step * 2)) $((y + h - 30 + step))
            sleep 0.01
        done
        xdotool mouseup 1
        sleep 1
        read -r x y w h < <(geometry_of "$window")
    done
    report "a glass clock resized in two drags of $count steps, from $from to ${w}x${h} (the window's size)"
    ;;
*)
    echo "stall_operations: unknown operation $operation" >&2
    exit 2
    ;;
esac
