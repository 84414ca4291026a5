#!/usr/bin/env bash
# A private test bus activates only the services of the test's own service folder: nothing of
# what the machine has installed (a thumbnailer, a notification daemon, settings daemons).
#   private_bus.sh [--probe NAME] [SERVICE_DIR]
# SERVICE_DIR defaults to the folder scripts/with-desktop names. With --probe a service of that
# name is first written into the folder, so the bus is seen to read that folder and not merely
# to activate nothing.
set -euo pipefail
probe=""
[ "${1:-}" = "--probe" ] && { probe="$2"; shift 2; }
dir="${1:-${TESSALY_TEST_BUS_SERVICES:?no service folder}}"
if [ -n "$probe" ]; then
    mkdir -p "$dir"
    printf '[D-BUS Service]\nName=%s\nExec=/bin/false\n' "$probe" >"$dir/$probe.service"
fi
expected=$( (echo org.freedesktop.DBus
    for f in "$dir"/*.service; do
        if [ -f "$f" ]; then sed -n "s/^Name=//p" "$f"; fi
    done) | sort)
[ -z "$probe" ] || grep -qx "$probe" <<<"$expected" || { echo "FAIL: probe not written" >&2; exit 1; }
names=""
# The bus notices a new service file through inotify, a moment later.
for _ in $(seq 100); do
    names=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListActivatableNames | sed -n 's/^ *string "\(.*\)"$/\1/p' | sort)
    [ "$names" = "$expected" ] && { echo "activatable: $(echo $names)"; exit 0; }
    sleep 0.05
done
echo "FAIL: activatable names differ from the test's own" >&2
diff <(echo "$expected") <(echo "$names") >&2 || true
exit 1
