#!/usr/bin/env bash
# Runs a command beside a private sound server whose only output is a null sink ("tessaly_null",
# recordable through its monitor), so sound tests play and record real audio on any machine.
#   with_sound_server.sh COMMAND [ARGS...]
set -euo pipefail
command -v pulseaudio >/dev/null || { echo "FAIL: pulseaudio is not installed" >&2; exit 1; }
work=$(mktemp -d /tmp/tessaly-sound.XXXXXX)
server=
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export HOME="$work" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
export PULSE_SERVER="unix:$work/native"
# As root the server wants --system; -n and the modules below keep it to this test alone.
pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --log-target=stderr --log-level=error \
    -L "module-null-sink sink_name=tessaly_null rate=48000 channels=2" \
    -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" \
    -L "module-always-sink" 2>"$work/server.log" &
server=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
    sleep 0.05
done
pactl set-default-sink tessaly_null
"$@"
