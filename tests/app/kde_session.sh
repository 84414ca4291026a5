#!/usr/bin/env bash
# Tessaly in a private KDE session (inside scripts/with-kwin), as a KDE user meets it.
#   kde_session.sh PATH_TO_TESSALY attention   no panel carries the window manager's
#                                              "demands attention" flag after start
#   kde_session.sh PATH_TO_TESSALY tray-late   (with-kwin --kded) the panel with its tray starts
#                                              after Tessaly: the registered item is Tessaly's own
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
*)
    fail "unknown check $what"
    ;;
esac
"$tessaly" quit >/dev/null
finish "KDE session ($XDG_SESSION_TYPE): $what"
