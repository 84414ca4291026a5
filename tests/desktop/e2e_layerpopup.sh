#!/usr/bin/env bash
# Menus of layer panels in a headless sway session: a right click on a widget opens its menu as
# a popup of the panel's surface with a grab (the requests in a WAYLAND_DEBUG log, the pixels
# in a grim screenshot), the pointer highlights an item, the keys reach the menu although a
# native terminal had the keyboard, Return runs an item, a submenu is a popup of the menu,
# Escape closes the menu and gives the keyboard back to the terminal, and a click on the
# terminal dismisses the menu.
#   e2e_layerpopup.sh TESSALY POINTER_TOOL     (inside scripts/with-sway; TESSALY_SWAY_SCALE)
set -uo pipefail
tessaly="${1:-}"
pointer="${2:-}"
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$tessaly" ] && [ -x "$pointer" ] || { echo "FAIL: usage: e2e_layerpopup.sh TESSALY POINTER_TOOL" >&2; exit 1; }
scale="${TESSALY_SWAY_SCALE:-1}"
work_name=popup
source "$here/lib/sway-session.sh"

point() { "$pointer" --extent "$out_w" "$out_h" "$@"; }
# A pixel of a screenshot at a logical position (grim shoots in the output's pixels).
pixel() { convert "$1" -format "%[pixel:p{$(($2 * scale)),$(($3 * scale))}]" info:; }
popups() { "$here/popup_log.py" "$work/wayland.log"; }
# The last popup made: its global rectangle "x y w h", from its parent's margin and placement.
last_popup_rect() {
    popups | jq -rs '[.[] | select(.parent.layer)] | last
        | "\(.parent.layer[3] + .placed[0]) \(.parent.layer[0] + .placed[1]) \(.placed[2]) \(.placed[3])"'
}
count() { "$tessaly" widgets | jq length; }

# The first-run layout without Studio's Welcome page.
mkdir -p "$TESSALY_HOME"
printf '{"onboarded": true}\n' >"$TESSALY_HOME/layout.json"
launch
sleep 2
"$tessaly" widgets >"$work/widgets.json"
widgets=$(jq length "$work/widgets.json")

# A native terminal holds the keyboard, out of the way of the menus.
weston-terminal >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 100); do
    swaymsg -t get_tree | jq -e '[.. | objects | select(.app_id? == "org.freedesktop.weston.wayland-terminal")] | length > 0' >/dev/null && break
    sleep 0.1
done
sleep 1
tx=$((out_w / 2 - 150)) ty=$((out_h - 200))
swaymsg "[app_id=\"org.freedesktop.weston.wayland-terminal\"] floating enable, resize set 300 150, move position $tx $ty" >/dev/null
sleep 0.5
grim "$work/before.png"

# The clock's centre, where the menus open. The calendar below it does not change while the
# test runs, so pixels there tell whether a menu is drawn.
read -r cx cy < <(jq -r '.[] | select(.kind == "clock") | .frame | "\(.x + .w / 2 | floor) \(.y)"' "$work/widgets.json" \
    | while read -r x y; do jq -rn --argjson x "$x" --argjson y "$y" --argjson h "$out_h" \
        '"\($x) \($h - $y - 87)"'; done)
open_menu() {
    point move "$cx" "$cy" sleep 100 right sleep 300
    for _ in $(seq 30); do
        [ "$(popups | jq -s "[.[] | select(.destroyed | not) | select(.buffers | length > 0)] | length")" -ge 1 ] && break
        sleep 0.1
    done
    sleep 0.3
}
menu_drawn() { # SHOT X Y: the pixel differs from the one before any menu opened
    [ "$(pixel "$1" "$2" "$3")" != "$(pixel "$work/before.png" "$2" "$3")" ]
}

# --- a right click opens the widget's menu as a popup of the panel's surface, grabbing ---
open_menu
grim "$work/open.png"
popups >"$work/popups.json"
jq -e -s 'length == 1 and (.[0].parent.layer | length) == 4 and .[0].grab != null and .[0].grab > 0' \
    "$work/popups.json" >/dev/null || fail "the menu is not a grabbing popup of a layer surface: $(cat "$work/popups.json")"
read -r mx my mw mh < <(last_popup_rect)
# Without a popup in the log the checks below go on where the menu would be.
[ "$mx" = null ] && mx=$cx my=$cy mw=180 mh=200
jq -e -s --argjson s "$scale" '.[0].buffers[-1] == [.[0].placed[2] * $s, .[0].placed[3] * $s]' "$work/popups.json" >/dev/null \
    || fail "the menu's buffer is not its size at scale $scale: $(cat "$work/popups.json")"
# Where the click was, or moved onto the output; every corner on the output.
[ "$mx" -ge 0 ] && [ "$my" -ge 0 ] && [ $((mx + mw)) -le "$out_w" ] && [ $((my + mh)) -le "$out_h" ] \
    && [ "$mx" -le "$cx" ] && [ $((mx + mw)) -gt "$cx" ] && [ "$my" -le $((cy + 2)) ] \
    || fail "the menu at $mx,$my ${mw}x$mh for a click at $cx,$cy on a ${out_w}x$out_h output"
mcx=$((mx + mw / 2)) mcy=$((my + mh * 3 / 4))
menu_drawn "$work/open.png" "$mcx" "$mcy" || fail "no menu drawn at $mcx,$mcy"
# No X11 window of Tessaly's was mapped for it.
n=$(swaymsg -t get_tree | jq "[.. | objects | select(.pid? == $pid)] | length")
[ "$n" -eq 0 ] || fail "sway's tree lists $n windows of Tessaly while the menu is open"

# --- the pointer over an item highlights it (shot while the pointer is still there) ---
hx=$((mx + mw / 2)) hy=$((my + 12))
steps=()
for i in $(seq 0 8); do steps+=(move $((hx - 16 + 4 * i)) "$hy" sleep 20); done
point "${steps[@]}" sleep 1500 &
hover=$!
sleep 0.8
grim "$work/hover.png"
wait "$hover"
[ "$(pixel "$work/hover.png" $((mx + 8)) "$hy")" != "$(pixel "$work/open.png" $((mx + 8)) "$hy")" ] \
    || fail "the item under the pointer at $hx,$hy is not highlighted"

# --- keys reach the menu: the sixth item, Duplicate, runs with Return ---
wtype -s 300 -k Down -k Down -k Down -k Down -k Down -k Down -k Return
for _ in $(seq 30); do [ "$(count)" -gt "$widgets" ] && break; sleep 0.1; done
[ "$(count)" -eq $((widgets + 1)) ] || fail "Duplicate chosen with the keys made $(count) widgets of $widgets"
sleep 0.5
popups | jq -e -s 'all(.destroyed)' >/dev/null || fail "the popup stays after its item ran"

# --- a click on an item runs it: the keys highlight Duplicate, the click lands on its row ---
highlight=$(pixel "$work/hover.png" $((mx + 8)) "$hy")
open_menu
wtype -s 300 -k Down -k Down -k Down -k Down -k Down -k Down
sleep 0.5
grim "$work/chosen.png"
# The rows of the menu's left edge in the highlight's colour, in output pixels.
rows=$(convert "$work/chosen.png" -crop "1x$((mh * scale))+$(((mx + 8) * scale))+$((my * scale))" txt:- \
    | awk -v c="$(convert xc:"$highlight" -format '%[pixel:p{0,0}]' info:)" -F'[,:]' 'NR > 1 && index($0, c) { print $2 }')
dy=$(echo "$rows" | awk 'NF { s += $1; n++ } END { if (n) print int(s / n) }')
if [ -z "$dy" ]; then
    fail "no highlighted row in the menu after the keys"
else
    point move $((mx + mw / 2)) $((my + dy / scale)) sleep 100 down up sleep 300
    for _ in $(seq 30); do [ "$(count)" -gt "$((widgets + 1))" ] && break; sleep 0.1; done
    [ "$(count)" -eq $((widgets + 2)) ] || fail "a click on Duplicate made $(count) widgets of $((widgets + 1))"
fi

# --- a submenu is a popup of the menu's popup ---
"$tessaly" widgets >"$work/widgets.json"
widgets=$(jq length "$work/widgets.json")
open_menu
wtype -s 300 -k Down -k Down -k Down -k Down -k Down -k Right
sleep 0.8
popups >"$work/popups.json"
jq -e -s '.[-1].parent.popup == .[-2].popup and (.[-1].buffers | length) > 0 and .[-1].grab != null' \
    "$work/popups.json" >/dev/null || fail "the Arrange submenu is not a popup of the menu: $(tail -n 2 "$work/popups.json")"

# --- Escape closes the submenu, then the menu, and the terminal has the keyboard again ---
wtype -s 300 -k Escape -k Escape
sleep 0.8
popups | jq -e -s 'all(.destroyed)' >/dev/null || fail "Escape left a popup open: $(popups | jq -c -s 'map(select(.destroyed | not))')"
grim "$work/escaped.png"
menu_drawn "$work/escaped.png" "$mcx" "$mcy" && fail "the menu's pixels stay at $mcx,$mcy after Escape"
wtype -s 300 "touch $work/typed-after-escape" -k Return
sleep 1.5
[ -e "$work/typed-after-escape" ] || fail "after Escape the terminal does not get the keys"
[ "$(count)" -eq "$widgets" ] || fail "Escape ran an item: $(count) widgets of $widgets"

# --- a click on the native terminal dismisses the menu ---
open_menu
grim "$work/open2.png"
menu_drawn "$work/open2.png" "$mcx" "$mcy" || fail "the menu did not open again"
point move $((tx + 150)) $((ty + 75)) sleep 100 down up sleep 300
sleep 0.8
popups >"$work/popups.json"
jq -e -s '.[-1].done and .[-1].destroyed' "$work/popups.json" >/dev/null \
    || fail "a click on the terminal did not dismiss the menu: $(tail -n 1 "$work/popups.json")"
grim "$work/dismissed.png"
menu_drawn "$work/dismissed.png" "$mcx" "$mcy" && fail "the menu's pixels stay at $mcx,$mcy after the click outside"
[ "$(count)" -eq "$widgets" ] || fail "the click outside ran an item: $(count) widgets of $widgets"

# --- a right click on another panel while a menu is open closes the menu; as with an X11
# menu, the click is spent on closing it, and the next one opens that panel's menu ---
open_menu
read -r kx ky < <(jq -r --argjson h "$out_h" '.[] | select(.kind == "calendar") | .frame
    | "\(.x + 20) \($h - .y - .h + 20)"' "$work/widgets.json")
point move "$kx" "$ky" sleep 100 right sleep 300
sleep 0.8
popups | jq -e -s 'all(.destroyed)' >/dev/null || fail "a right click on the calendar left the clock's menu open"
first=$(popups | jq -s 'length')
point move "$kx" "$ky" sleep 100 right sleep 300
sleep 0.8
popups >"$work/popups.json"
jq -e -s --argjson n "$first" '.[$n:] | length == 1 and (.[0].destroyed | not) and (.[0].buffers | length) > 0' \
    "$work/popups.json" >/dev/null || fail "a second right click on the calendar opened no menu: $(jq -c -s ".[$first:]" "$work/popups.json")"
read -r px py _ _ < <(last_popup_rect)
[ "$px" = "$kx" ] && [ "$py" = "$ky" ] || fail "the calendar's menu is at $px,$py, not at the click $kx,$ky"
wtype -s 300 -k Escape
sleep 0.8
popups | jq -e -s 'all(.destroyed)' >/dev/null || fail "Escape left the calendar's menu open"

# --- a menu inside a widget: a zone's options button opens its menu as a popup of the zone,
# and a click on the terminal dismisses it (the menu deletes itself as it closes) ---
opened=$(popups | jq -s 'length')
read -r ox oy < <(jq -r --argjson h "$out_h" '[.[] | select(.kind == "zone")][0].frame
    | "\(.x + .w - 50) \($h - .y - .h + 19)"' "$work/widgets.json")
point move "$ox" "$oy" sleep 100 down up sleep 300
sleep 0.8
popups | jq -e -s --argjson n "$opened" '.[$n:] | length == 1 and (.[0].parent.layer | length) == 4
    and (.[0].buffers | length) > 0 and (.[0].destroyed | not)' >/dev/null \
    || fail "the zone's options button opened no popup: $(popups | jq -c -s ".[$opened:]")"
point move $((tx + 150)) $((ty + 75)) sleep 100 down up sleep 300
sleep 0.8
popups | jq -e -s 'all(.destroyed)' >/dev/null || fail "a click on the terminal left the zone's menu open"
kill -0 "$pid" 2>/dev/null || fail "tessaly exited after the zone's menu closed"

# --- with a note holding the keyboard its menu gets the keys there: Escape closes the menu and
# typing goes on in the note ---
"$tessaly" add notes >/dev/null || fail "adding a note"
sleep 2
read -r nx ny < <("$tessaly" widgets | jq -r --argjson h "$out_h" \
    '.[] | select(.kind == "notes") | .frame | "\(.x + .w / 2 | floor) \($h - .y - .h / 2 | floor)"')
point move "$nx" "$ny" sleep 100 down up sleep 300
# One keyboard for all of it: the seat has none of its own, and one appearing anew would
# enter the note again. The menu opens about a second after "a", Escape three seconds later.
wtype -s 300 "a" -s 4000 -k Escape -s 500 "b" &
typing=$!
sleep 1.3
opened=$(popups | jq -s 'length')
point move "$nx" "$ny" sleep 100 right sleep 300
wait "$typing"
sleep 1
popups | jq -e -s --argjson n "$opened" '.[$n:] | length == 1 and (.[0].buffers | length) > 0
    and .[0].destroyed and (.[0].done | not)' >/dev/null \
    || fail "the note's menu did not open and close with Escape: $(popups | jq -c -s ".[$opened:]")"
note_text=$("$tessaly" widgets | jq -r '.[] | select(.kind == "notes") | .config.text // ""')
[ "$note_text" = "ab" ] || fail "typing around the note's menu left '$note_text' in the note, not 'ab'"

"$tessaly" quit >/dev/null 2>&1
[ "$failures" -eq 0 ] && echo "e2e_layerpopup: all checks passed"
exit "$failures"
