#!/usr/bin/env bash
# The desktop's own icons on XFCE, through a fake xfconf-query that keeps the icon style in a
# file and records its calls: launch hides them, quit gives back the style found before (or
# resets a style never set), a crash leaves them hidden until a launch with the feature off
# gives them back, icons the user hid are never touched, and SIGTERM restores like quit.
#   e2e_icons.sh PATH_TO_TESSALY FAKE_TOOLS_FOLDER      (run inside scripts/with-desktop)
set -uo pipefail
. "$(dirname "$0")/e2e_common.sh" "$1"
export PATH="$2:$PATH" XDG_CURRENT_DESKTOP=XFCE FAKEHOST_STATE="$work/fakehost"
mkdir -p "$FAKEHOST_STATE" "$HOME/Desktop"
style="$FAKEHOST_STATE/xfce4-desktop_desktop-icons_style"
conf="$XDG_CONFIG_HOME/tessaly/tessaly.conf"
document="$TESSALY_HOME/layout.json"

# Waits up to 20 s for a shell test to hold.
eventually() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.1; done; return 1; }
style_is() { [ "$(cat "$style" 2>/dev/null)" = "$1" ]; }
marker_is() { grep -q "^MVDesktopIconsHiddenByUs=$1\$" "$conf"; }
stopped() { ! kill -0 "$1" 2>/dev/null; }
# The style writes xfconf-query was asked for, in order ("-r" for a reset).
writes() { sed -n 's/.*\t-s\t\(.*\)$/\1/p; s/.*\t-r$/-r/p' "$FAKEHOST_STATE/calls.log" | tr '\n' ' '; }

# --- the first run's zones hide the icons; quit gives back the style found before ---
printf '1\n' >"$style"
start
check "launch hides the icons" eventually 'style_is 0'
check "the marker says Tessaly hid them" marker_is true
"$tessaly" quit
check "quit ends the instance" eventually "stopped $pid"
check "quit gives back the windows style" style_is 1
check "hide then restore, nothing else: $(writes)" [ "$(writes)" = "0 1 " ]

# --- a crash leaves them hidden; a launch with the feature off gives them back ---
: >"$FAKEHOST_STATE/calls.log"
start
check "hidden again" eventually 'style_is 0'
kill -KILL "$pid"
check "killed" eventually "stopped $pid"
check "still hidden after the crash" style_is 0
check "marker survives the crash" marker_is true
jq '.zonesReplaceIcons = false' "$document" >"$document.new" && mv "$document.new" "$document"
start
check "the next launch gives them back" eventually 'style_is 1'
check "and clears the marker" eventually 'marker_is false'
"$tessaly" quit
check "quit ends the instance" eventually "stopped $pid"
check "nothing hidden or shown twice: $(writes)" [ "$(writes)" = "0 1 " ]

# --- icons the user hid are left alone, even with the feature on ---
jq '.zonesReplaceIcons = true' "$document" >"$document.new" && mv "$document.new" "$document"
printf '0\n' >"$style"
: >"$FAKEHOST_STATE/calls.log"
start
"$tessaly" widgets >/dev/null
"$tessaly" quit
check "quit ends the instance" eventually "stopped $pid"
check "the user's hidden icons stay hidden" style_is 0
check "no style written: $(writes)" [ -z "$(writes)" ]
check "no marker" marker_is false

# --- a style never set: restored by resetting it ---
rm -f "$style"
: >"$FAKEHOST_STATE/calls.log"
start
check "hidden from the default style" eventually 'style_is 0'
"$tessaly" quit
check "quit ends the instance" eventually "stopped $pid"
check "the property is reset, not set" [ ! -e "$style" ]
check "create then reset: $(writes)" [ "$(writes)" = "0 -r " ]

# --- SIGTERM quits like the quit command ---
printf '2\n' >"$style"
start
check "hidden again from the files style" eventually 'style_is 0'
kill -TERM "$pid"
check "SIGTERM ends the instance" eventually "stopped $pid"
check "SIGTERM gives back the files style" style_is 2

finish "desktop icons: hidden at launch, restored at quit and after a crash"
