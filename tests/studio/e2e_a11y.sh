#!/usr/bin/env bash
# Studio as a screen reader meets it: the real program on the accessibility bus, every section
# walked with Tab from outside (xdotool), each focused object's name and role read over AT-SPI;
# a focus stop without a name fails. My Desktop's walk enters its list, which selects a widget,
# so its settings are walked too.
#   e2e_a11y.sh PATH_TO_TESSALY      (run inside scripts/with-desktop)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../app/e2e_common.sh
. "$here/../app/e2e_common.sh" "$1"
mkdir -p "$HOME/Desktop"

# shellcheck source=../app/e2e_atspi_bus.sh
. "$here/../app/e2e_atspi_bus.sh"

start || exit 1
studio_window() { xdotool search --name '^Tessaly Studio$' 2>/dev/null | head -1; }
walk() { # SECTION: opens it, brings Studio to the front and walks it
    "$tessaly" studio "$1" >/dev/null 2>&1 || { fail "studio $1 did not open"; return; }
    local id=""
    for _ in $(seq 100); do id=$(studio_window); [ -n "$id" ] && break; sleep 0.05; done
    [ -n "$id" ] || { fail "no Studio window for $1"; return; }
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    sleep 0.3
    # Debian's interpreter: pyatspi is its package, not another Python's.
    check "every focus stop in $1 has a name" /usr/bin/python3 "$here/atspi_tab_walk.py" tessaly "$1"
}
for section in welcome gallery desktop organizer appearance profiles privacy general; do
    walk "$section"
done

"$tessaly" quit >/dev/null 2>&1
finish "every Studio focus stop has a name over AT-SPI"
