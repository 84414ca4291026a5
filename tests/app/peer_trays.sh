#!/usr/bin/env bash
# The tray icon in a real panel, xfce4-panel with its status tray, started before Tessaly (the
# login order: the icon is the toolkit's StatusNotifier item) and after it (the toolkit settled
# for an embedded icon; Tessaly's own StatusNotifier item takes its place).
# Both: the item advertises its menu, whose items follow the state without being opened, and a
# right click on the icon makes the panel ask Tessaly for it. After: the item is served by
# Tessaly's own connection, the icon is not embedded as well, and a left click opens the popover.
#   peer_trays.sh PATH_TO_TESSALY before|after    (inside scripts/with-desktop --peer org.xfce.Xfconf)
set -uo pipefail
. "$(dirname "$0")/e2e_common.sh" "$1"
order="$2"
dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json" # no Welcome of its own

eventually() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.1; done; return 1; }
on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q "boolean true"
}
visible() { xdotool search --onlyvisible --class tessaly 2>/dev/null | wc -l; }
# One panel along the top with the status tray as its only item.
panel() {
    local q=(xfconf-query -c xfce4-panel)
    "${q[@]}" -p /panels -n -a -t int -s 1
    "${q[@]}" -p /panels/panel-1/position -n -t string -s "p=6;x=0;y=0"
    "${q[@]}" -p /panels/panel-1/size -n -t uint -s 28
    "${q[@]}" -p /panels/panel-1/length -n -t uint -s 100
    "${q[@]}" -p /panels/panel-1/position-locked -n -t bool -s true
    "${q[@]}" -p /panels/panel-1/plugin-ids -n -a -t int -s 1
    "${q[@]}" -p /plugins/plugin-1 -n -t string -s systray
    xfce4-panel --disable-wm-check >>"$work/panel.log" 2>&1 &
    pids+=($!)
    check "the panel's status tray is on the bus" eventually 'on_bus org.kde.StatusNotifierWatcher'
}
# The item Tessaly registered with the panel ("SERVICE/PATH"; the path is optional).
item() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems 2>/dev/null | sed -n 's/^ *string "\(.*\)"$/\1/p' |
        head -n 1
}
layout() {
    dbus-send --session --print-reply --dest="$service" "$menu" com.canonical.dbusmenu.GetLayout \
        int32:0 int32:-1 array:string: 2>/dev/null | grep -o 'string "[^"]*"' | tr '\n' ' '
}

# The registered item's menu, drawn by the panel itself: exported, following the state
# unopened, and asked for by the panel on a right click on the icon (the panel's only item, at
# its left end), Tessaly opening no window of its own.
menu_checks() {
    entry=$(item)
    service="${entry%%/*}"
    path="/${entry#*/}"
    [ "$path" = "/$entry" ] && path=/StatusNotifierItem
    menu=$(dbus-send --session --print-reply --dest="$service" "$path" \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:Menu \
        2>/dev/null | sed -n 's/.*object path "\(.*\)"$/\1/p')
    check "the item advertises a menu (Menu=$menu)" [ -n "$menu" ] && [ "$menu" != /NO_DBUSMENU ]
    check "the exported menu: $(layout)" eventually \
        'layout | grep -q "Edit Layout" && layout | grep -q "Quit Tessaly"'
    "$tessaly" edit >/dev/null
    check "its items follow the state unopened: $(layout)" eventually \
        'layout | grep -q "Done Editing Layout"'
    "$tessaly" edit >/dev/null
    dbus-monitor --session "destination='$service',interface='com.canonical.dbusmenu'" \
        >"$work/monitor.log" 2>&1 &
    pids+=($!)
    sleep 0.5
    panels=$(visible)
    xdotool mousemove 14 14 click 3
    check "the panel asks Tessaly for its menu" eventually \
        'grep -qE "member=(AboutToShow|GetLayout|Event)" "$work/monitor.log"'
    check "and shows it itself, Tessaly no window of its own" [ "$(visible)" -eq "$panels" ]
    xdotool key Escape
}

case "$order" in
before)
    panel
    start
    check "Tessaly's item is registered with the panel" eventually '[ -n "$(item)" ]'
    menu_checks
    ;;
after)
    start
    panel
    # The toolkit settled for an embedded icon before the panel came; once the panel's tray
    # is there, the icon is Tessaly's own StatusNotifier item, served by its own connection.
    owner() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:${1%%/*}" 2>/dev/null |
            sed -n 's/^ *uint32 //p'
    }
    check "Tessaly's own item is registered with the panel" \
        eventually '[ -n "$(item)" ] && [ "$(owner "$(item)")" = "$pid" ]'
    # An embedded icon: a small window of ours inside the panel.
    icon_embedded() {
        local w
        for w in $(xdotool search --onlyvisible --class tessaly 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)"
            [ "${WIDTH:-99}" -le 48 ] && [ "${HEIGHT:-99}" -le 48 ] && [ "${Y:-99}" -lt 28 ] &&
                return 0
        done
        return 1
    }
    check "and the icon is not embedded as well" eventually '! icon_embedded'
    menu_checks
    sleep 0.5
    panels=$(visible)
    xdotool mousemove 14 14 click 1
    check "a left click opens the popover" eventually "[ \$(visible) -eq $((panels + 1)) ]"
    xdotool key Escape
    ;;
*)
    fail "unknown order $order"
    ;;
esac
"$tessaly" quit >/dev/null
[ "$failures" -eq 0 ] || { echo "--- panel log"; tail -20 "$work/panel.log"; } >&2
finish "tray icon in xfce4-panel, started $order Tessaly"
