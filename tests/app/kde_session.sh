#!/usr/bin/env bash
# Tessaly in a private KDE session (inside scripts/with-kwin), as a KDE user meets it.
#   kde_session.sh PATH_TO_TESSALY attention   no panel carries the window manager's
#                                              "demands attention" flag after start
#   kde_session.sh PATH_TO_TESSALY tray-late   the tray watcher and the panel with its tray
#                                              start after Tessaly: the registered item is Tessaly's
#                                              own, served by its own bus connection, and no
#                                              proxy shows the icon a second time
set -uo pipefail
. "$(dirname "$0")/e2e_common.sh" "$1"
what="$2"
# The session's own programs run on Wayland; Tessaly's windows are X11 ones.
export QT_QPA_PLATFORM=xcb

eventually() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.1; done; return 1; }
# Tessaly's managed windows that carry the state $1.
with_state() {
    local w n=0
    for w in $(xdotool search --onlyvisible --class tessaly 2>/dev/null); do
        xprop -id "$w" _NET_WM_STATE 2>/dev/null | grep -q "$1" && n=$((n + 1))
    done
    echo "$n"
}

watcher() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" 2>/dev/null
}
# The registered items, "SERVICE" or "SERVICE/PATH", one a line.
items() { watcher RegisteredStatusNotifierItems | sed -n 's/^ *string "\(.*\)"$/\1/p'; }
host_registered() { watcher IsStatusNotifierHostRegistered | grep -o 'true\|false'; }
pid_of() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null |
        sed -n 's/^ *uint32 //p'
}
# The process serving each registered item, one a line.
item_pids() { items | while read -r e; do pid_of "${e%%/*}"; done; }
property() {
    dbus-send --session --print-reply --dest="$1" "$2" org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierItem "string:$3" 2>/dev/null | sed -n 's/.*string "\(.*\)"$/\1/p'
}
visible() { xdotool search --onlyvisible --class tessaly 2>/dev/null | wc -l; }

case "$what" in
attention)
    # First run: six widgets (and the Welcome window).
    start
    check "the six first-run panels are managed: $(with_state _NET_WM_STATE_BELOW)" \
        eventually '[ "$(with_state _NET_WM_STATE_BELOW)" -ge 6 ]'
    check "no panel demands attention: $(with_state DEMANDS_ATTENTION)" \
        eventually '[ "$(with_state DEMANDS_ATTENTION)" -eq 0 ]'
    sleep 1
    check "nor later: $(with_state DEMANDS_ATTENTION)" [ "$(with_state DEMANDS_ATTENTION)" -eq 0 ]
    ;;
tray-late)
    # The session's embedding proxy runs; the tray watcher (kded5) and the panel, its host, do
    # not yet: the toolkit settles for the embedded icon, which the proxy takes in.
    case "$XDG_SESSION_TYPE" in wayland) qpa=wayland ;; *) qpa=xcb ;; esac
    QT_QPA_PLATFORM=xcb xembedsniproxy >"$work/proxy.log" 2>&1 &
    proxy=$!
    pids+=("$proxy")
    sleep 1
    start
    check "the first run's panels are up" eventually '[ "$(visible)" -ge 6 ]'
    QT_QPA_PLATFORM=$qpa kded5 >"$work/kded5.log" 2>&1 &
    pids+=($!)
    QT_QPA_PLATFORM=$qpa plasmashell --no-respawn >"$work/plasmashell.log" 2>&1 &
    pids+=($!)
    check "the panel's tray registers as the host" eventually '[ "$(host_registered)" = true ]'
    check "an item served by Tessaly's own connection: $(item_pids) (Tessaly $pid)" \
        eventually '[ "$(item_pids | grep -cx "$pid")" -eq 1 ]'
    check "and none by the proxy: $(item_pids)" \
        eventually '[ "$(item_pids | grep -cx "$proxy")" -eq 0 ]'
    entry=$(items | while read -r e; do
        [ "$(pid_of "${e%%/*}")" = "$pid" ] && echo "$e"; done | head -n 1)
    service="${entry%%/*}"
    path="/${entry#*/}"
    [ "$path" = "/$entry" ] && path=/StatusNotifierItem
    check "the item says who it is: $(property "$service" "$path" Id)" \
        [ "$(property "$service" "$path" Id)" = tessaly ]
    menu=$(dbus-send --session --print-reply --dest="$service" "$path" \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:Menu \
        2>/dev/null | sed -n 's/.*object path "\(.*\)"$/\1/p')
    layout=$(dbus-send --session --print-reply --dest="$service" "${menu:-/none}" \
        com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string: 2>/dev/null |
        grep -o 'string "[^"]*"' | tr '\n' ' ')
    check "its menu is exported for the panel to draw: $layout" \
        eval 'grep -q "Edit Layout" <<<"$layout" && grep -q "Quit Tessaly" <<<"$layout"'
    windows=$(visible)
    dbus-send --session --type=method_call --dest="$service" "$path" \
        org.kde.StatusNotifierItem.Activate int32:0 int32:0
    check "a click on it opens the popover" eventually "[ \$(visible) -eq $((windows + 1)) ]"
    ;;
*)
    fail "unknown check $what"
    ;;
esac
"$tessaly" quit >/dev/null
[ "$failures" -eq 0 ] || [ ! -f "$work/plasmashell.log" ] ||
    { echo "--- plasmashell"; tail -n 20 "$work/plasmashell.log"; } >&2
finish "KDE session ($XDG_SESSION_TYPE): $what"
