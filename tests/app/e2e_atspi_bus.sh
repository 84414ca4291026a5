# shellcheck shell=bash
# Sourced by end-to-end scripts after e2e_common.sh: the accessibility bus beside the session
# bus, and Qt's bridge on it whatever the desktop says. Fails the script when there is none.
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "FAIL: no $launcher (at-spi2-core)" >&2; exit 1; }
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=("$!")
# Owned by this launcher before anyone asks for it (asking would start another by activation).
bus_call() { # BUS METHOD [ARG...]: a call to the bus itself
    dbus-send "$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "${@:2}"
}
for _ in $(seq 200); do
    bus_call --session org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
        grep -q 'boolean true' && break
    sleep 0.05
done
address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')
[ -n "$address" ] || { echo "FAIL: no accessibility bus" >&2; exit 1; }
# The bus's own daemon outlives a killed launcher: it is ended with the others.
a11y_daemon=$(bus_call --bus="$address" org.freedesktop.DBus.GetConnectionUnixProcessID \
    string:org.freedesktop.DBus 2>/dev/null | awk '/uint32/{print $2}')
[ -n "$a11y_daemon" ] && pids+=("$a11y_daemon")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
