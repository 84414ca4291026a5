#!/usr/bin/env bash
# The desktop's own icons through the real desktop programs: the icon host runs, Tessaly's
# launch switches its icons off in the host's own settings, and quit gives back exactly what
# was there, the host drawing its icons again (in a screenshot of the corner they start in).
#   peer_iconhosts.sh PATH_TO_TESSALY xfce|lxqt|mate|cinnamon
# Run inside scripts/with-desktop --peer ca.desrt.dconf --peer org.xfce.Xfconf.
set -uo pipefail
. "$(dirname "$0")/e2e_common.sh" "$1"
desktop="$2"
# The settings daemons the bus starts keep their files where this script's tools read them.
dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME/Desktop"
for name in notes.txt report.pdf photos; do echo "$name" >"$HOME/Desktop/$name"; done

eventually() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.1; done; return 1; }
stopped() { ! kill -0 "$1" 2>/dev/null; }
on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q "boolean true"
}
has_desktop() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DESKTOP &&
            return 0
    done
    return 1
}
# The top-left corner, where each host puts its first icons.
shot() { import -window root -crop 320x320+0+0 +repage "png:$1" 2>/dev/null; }
# Light pixels of a shot: the icons and their labels against the desktop's background.
light() { convert "$1" -colorspace gray -threshold 75% -format '%[fx:round(mean*w*h)]' info:; }
# Icons are drawn in the corner again: at least half as much of it light as before launch
# (their order may differ once the host has started again).
icons_back() {
    shot "$work/now.png" || return 1
    [ "$(light "$work/now.png")" -ge $(($(light "$work/before.png") / 2)) ]
}
host() {
    "$@" >>"$work/host.log" 2>&1 &
    host_pid=$!
    pids+=("$host_pid")
}
run_tessaly() {
    check "the host draws its desktop before launch" eventually has_desktop
    # Its icons, once it has drawn them.
    check "icons in the corner before launch" \
        eventually 'shot "$work/before.png" && [ "$(light "$work/before.png")" -gt 150 ]'
    sleep 0.5
    shot "$work/before.png"
    start
    check "launch hides the icons: $(current)" eventually "[ \"\$(current)\" = \"$1\" ]"
    "$tessaly" quit
    check "quit ends the instance" eventually "stopped $pid"
    check "quit gives back the setting: $(current)" eventually "[ \"\$(current)\" = \"$2\" ]"
    check "the host draws its desktop again" eventually has_desktop
    check "its icons are drawn again" eventually icons_back
}

case "$desktop" in
xfce)
    export XDG_CURRENT_DESKTOP=XFCE
    current() { xfconf-query -c xfce4-desktop -p /desktop-icons/style 2>/dev/null; }
    xfconf-query -c xfce4-desktop -p /desktop-icons/style -n -t int -s 2
    host xfdesktop
    run_tessaly 0 2
    check "xfdesktop still runs" kill -0 "$host_pid"
    ;;
lxqt)
    export XDG_CURRENT_DESKTOP=LXQt
    current() { sed -n 's/^HideItems=//p' "$XDG_CONFIG_HOME/pcmanfm-qt/lxqt/settings.conf"; }
    host pcmanfm-qt --desktop --profile=lxqt
    check "PCManFM-Qt is on the bus" eventually 'on_bus org.pcmanfm.PCManFM'
    run_tessaly true ""
    check "PCManFM-Qt is on the bus again" eventually 'on_bus org.pcmanfm.PCManFM'
    ;;
mate)
    export XDG_CURRENT_DESKTOP=MATE
    current() { gsettings get org.mate.background show-desktop-icons; }
    gsettings set org.mate.background show-desktop-icons true
    # Caja started for the desktop alone quits when its icons are switched off.
    host caja -n --force-desktop
    run_tessaly false true
    check "a Caja runs again" eventually 'on_bus org.mate.Caja'
    ;;
cinnamon)
    export XDG_CURRENT_DESKTOP=X-Cinnamon
    current() { gsettings get org.nemo.desktop desktop-layout; }
    [ "$(id -u)" -eq 0 ] && gsettings set org.nemo.preferences treat-root-as-normal true
    gsettings set org.nemo.desktop desktop-layout "'true::false'"
    host nemo-desktop
    run_tessaly "'false::false'" "'true::false'"
    check "nemo-desktop still runs" kill -0 "$host_pid"
    ;;
*)
    fail "unknown desktop $desktop"
    ;;
esac
[ "$failures" -eq 0 ] || { echo "--- host log"; tail -20 "$work/host.log"; } >&2
finish "desktop icons on $desktop: hidden in the host's own settings, drawn again after quit"
