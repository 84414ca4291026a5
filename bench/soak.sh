#!/usr/bin/env bash
# Accelerated soak of the real program: for MINUTES it switches, creates and deletes profiles,
# adds widgets of many kinds (zones among them) over the command line, creates, renames and
# deletes Desktop files by the thousand, hides and shows everything, toggles edit mode and runs
# the organizer on a Downloads rule. About once a minute, always at the same point of a cycle,
# it samples the program's RSS, PSS, open file descriptors, inotify watches, X windows and
# pixmaps (xrestop), threads and CPU time into OUT_DIR/soak.csv, then draws OUT_DIR/soak.svg and
# writes the growth from the 10-minute sample to the last one into OUT_DIR/growth.txt.
# Exit status 1 when the program died or the driving failed.
#   scripts/with-desktop --peer org.a11y.Bus bench/soak.sh BUILD_DIR [MINUTES=30] [OUT_DIR]
# (the accessibility bus is a peer: a private desktop activates only the services it is given)
# Profiles are switched in Studio through the accessibility bus (bench/soak_studio.py, as a
# screen reader would press the buttons), so the program runs with Qt's accessibility on.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: soak.sh BUILD_DIR [MINUTES] [OUT_DIR]}" && pwd)
minutes="${2:-30}"
out="${3:-$build/soak-$(date -u +%Y%m%d-%H%M)}"
[ -x "$build/src/app/tessaly" ] || { echo "soak: no program in $build/src/app" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] ||
    { echo "soak: run me inside scripts/with-desktop" >&2; exit 2; }
missing=()
command -v xrestop >/dev/null || missing+=(xrestop)
# The distribution's Python, where its GObject bindings live.
py=/usr/bin/python3
"$py" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    missing+=(gir1.2-atspi-2.0 python3-gi at-spi2-core)
if [ "${#missing[@]}" -gt 0 ]; then
    echo "soak: installing ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >/dev/null ||
        { echo "soak: could not install ${missing[*]}" >&2; exit 2; }
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
# A copy of the program and of its layer libraries (a shared-layer build), so a rebuild during
# the run changes nothing under it; the copied libraries come before the build tree's.
tessaly="$out/tessaly"
cp "$build/src/app/tessaly" "$tessaly"
mkdir -p "$out/lib"
find "$build/src" -name 'libtessaly_*.so' -exec cp {} "$out/lib/" \;
export LD_LIBRARY_PATH="$out/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
csv="$out/soak.csv"
log="$out/soak.log"
: >"$log"
say() { echo "$(date -u +%H:%M:%S) $*" | tee -a "$log" >&2; }

# --- a home with Desktop, Downloads and a rule that files PDFs from Downloads ---
desk="$HOME/Desktop" down="$HOME/Downloads" pdfs="$HOME/Documents/PDFs"
mkdir -p "$desk" "$down" "$pdfs" "${XDG_CONFIG_HOME:=$HOME/.config}"
printf 'XDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_DOWNLOAD_DIR="$HOME/Downloads"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\n' \
    >"$XDG_CONFIG_HOME/user-dirs.dirs"
export TESSALY_HOME="$HOME/.local/share/tessaly"
unset TESSALY_TEST_MODE QT_QPA_PLATFORM
mkdir -p "$TESSALY_HOME"
home_id=11111111-1111-4111-8111-111111111111
work_id=22222222-2222-4222-8222-222222222222
cat >"$TESSALY_HOME/layout.json" <<EOF
{
  "onboarded": true,
  "activeProfileID": "$home_id",
  "profiles": [
    {"id": "$home_id", "name": "Home", "symbol": "house.fill", "widgets": []},
    {"id": "$work_id", "name": "Work", "symbol": "briefcase.fill", "widgets": []}
  ],
  "rules": [
    {"id": "33333333-3333-4333-8333-333333333333", "name": "PDFs from Downloads",
     "enabled": true, "sourcePath": "~/Downloads",
     "match": {"kinds": ["pdfs"], "extensions": "", "nameContains": ""},
     "destinationPath": "~/Documents/PDFs"}
  ]
}
EOF

# Accessibility on for the whole run, so switching profiles in Studio costs the same each time.
# SOAK_WRAPPER runs the program under another, e.g. "heaptrack -o /tmp/soak-heap".
read -ra wrapper <<<"${SOAK_WRAPPER:-}"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "${wrapper[@]}" "$tessaly" >"$out/tessaly.out" \
    2>"$out/tessaly.err" &
launcher=$!
pid=$launcher
if [ "${#wrapper[@]}" -gt 0 ]; then
    for _ in $(seq 300); do
        child=$(pgrep -P "$launcher" -x tessaly) && { pid=$child; break; }
        sleep 0.1
    done
fi
cleanup() { kill -KILL "$pid" 2>/dev/null; rm -rf "$tessaly" "$out/lib"; }
trap cleanup EXIT
for _ in $(seq 600); do
    "$tessaly" widgets >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || { say "the program exited at start"; exit 1; }
    sleep 0.1
done

errors=0
alive() { kill -0 "$pid" 2>/dev/null; }
died() { say "FAIL: the program died ($(tail -3 "$out/tessaly.err" | tr '\n' ' '))"; exit 1; }
# Runs a command line of the program; a refusal counts as an error of the run.
t() {
    local answer
    if ! answer=$(timeout 60 "$tessaly" "$@" 2>&1); then
        alive || died
        errors=$((errors + 1))
        say "error: tessaly $* -> $answer"
        return 1
    fi
    printf '%s' "$answer"
}
studio() {
    t studio profiles >/dev/null || return 1
    if ! timeout 120 "$py" "$here/soak_studio.py" "$pid" "$@" >>"$log" 2>&1; then
        alive || died
        errors=$((errors + 1))
        say "error: studio $*"
        return 1
    fi
}

# Widgets that stay in the two standing profiles.
for kind in clock.digital stats.rings zone.desktop zone.unsorted zone.portal notes; do
    t add "$kind" >/dev/null
done
studio switch Work
for kind in calendar todo zone.shelf zone.folder clock.analog network; do
    t add "$kind" >/dev/null
done
studio switch Home

# Kinds added to each cycle's throwaway profile, in turn (none that needs the network, sound
# or the web engine).
kinds=(clock.digital clock.analog clock.world clock.flip calendar label quote countdown progress
       calculator stopwatch notes todo timer links stats.rings network gpu battery agenda
       reminders zone.desktop zone.unsorted zone.folder zone.portal zone.shelf zone.tag)
next_kind=0

# Creates COUNT Desktop files of mixed kinds and a few folders of files, renames every one,
# then deletes them all; each step waits a little so the zones see the changes in between.
churn() {
    python3 - "$desk" "$1" "$2" <<'PY'
import os, shutil, sys, time
desk, cycle, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
exts = ["pdf", "png", "txt", "zip", "mp3", "docx", "py", "mov", "csv", "jpg"]
names = []
for i in range(count):
    name = f"soak-{cycle}-{i}.{exts[i % len(exts)]}"
    with open(os.path.join(desk, name), "wb") as f:
        f.write(b"x" * (i % 7))
    names.append(name)
folders = []
for j in range(10):
    folder = os.path.join(desk, f"soak-folder-{cycle}-{j}")
    os.makedirs(os.path.join(folder, "inner"))
    for k in range(10):
        open(os.path.join(folder, f"f{k}.txt"), "w").close()
    folders.append(folder)
time.sleep(1.5)
renamed = []
for name in names:
    new = "renamed-" + name
    os.rename(os.path.join(desk, name), os.path.join(desk, new))
    renamed.append(new)
for j, folder in enumerate(folders):
    os.rename(folder, folder + "-moved")
time.sleep(1.5)
for name in renamed:
    os.remove(os.path.join(desk, name))
for folder in folders:
    shutil.rmtree(folder + "-moved")
PY
}

# The organizer: fifty PDFs land in Downloads, "tidy" moves them, then they go.
organize() {
    local i
    for i in $(seq 50); do printf '%%PDF-1.4\n' >"$down/paper-$1-$i.pdf"; done
    t tidy >/dev/null
    local moved
    moved=$(find "$pdfs" -name "paper-$1-*" | wc -l)
    [ "$moved" -eq 50 ] || { errors=$((errors + 1)); say "error: tidy moved $moved of 50"; }
    rm -f "$down"/paper-* "$pdfs"/paper-*
}

# Counts the active profile's widgets: a driving step that did nothing is an error of the run.
expect_widgets() {
    local count
    count=$(t widgets | jq length)
    [ "$count" = "$1" ] || { errors=$((errors + 1)); say "error: $count widgets $2, not $1"; }
}

# SOAK_STEPS picks what a cycle does (all four when unset), to find which one a growth follows.
steps=" ${SOAK_STEPS:-churn organize profiles toggles} "
step() { [[ "$steps" == *" $1 "* ]]; }

cycle() {
    local n=$1 i
    step churn && churn "$n" 1000
    step organize && organize "$n"
    if step toggles; then
        t edit >/dev/null; t hide >/dev/null
        t hide >/dev/null; t edit >/dev/null
    fi
    step profiles || { sleep 3; return; }
    studio new "Soak $n"
    expect_widgets 0 "in the new profile Soak $n"
    for i in $(seq 6); do
        t add "${kinds[next_kind]}" >/dev/null
        next_kind=$(( (next_kind + 1) % ${#kinds[@]} ))
    done
    t edit >/dev/null; t hide >/dev/null
    t hide >/dev/null; t edit >/dev/null
    expect_widgets 6 "after six adds to Soak $n"
    studio switch Work switch Home delete "Soak $n"
    expect_widgets 6 "back in Home"
}

# One sample: elapsed seconds and the measures, as one CSV line.
sample() {
    local elapsed=$1 rss pss fds watches windows pixmaps threads cpu
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
    pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
    fds=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    watches=$(cat "/proc/$pid/fdinfo/"* 2>/dev/null | grep -c '^inotify wd:')
    # xrestop names each client with its PID; the windows and pixmaps that client holds.
    read -r windows pixmaps < <(xrestop -b -m 1 2>/dev/null | awk -v pid="$pid" '
        /^[0-9]+ - / {mine = ($0 ~ ("PID: *" pid " *\\)"))}
        mine && $1 == "windows" {w = $3} mine && $1 == "pixmaps" {p = $3}
        END {print w + 0, p + 0}')
    cpu=$(awk '{printf "%.1f", ($14 + $15) / 100}' "/proc/$pid/stat")
    echo "$((elapsed / 60)),$elapsed,$cycles,$rss,$pss,$fds,$watches,$windows,$pixmaps,$threads,$cpu,$errors"
}

echo "minute,elapsed_s,cycles,rss_kb,pss_kb,fds,inotify_watches,x_windows,x_pixmaps,threads,cpu_s,errors" >"$csv"
cycles=0
began=$(date +%s)
last_sample=-1000
say "soak for $minutes min: pid $pid, output in $out"
while :; do
    now=$(( $(date +%s) - began ))
    finished=$(( now >= minutes * 60 ))
    if [ $((now - last_sample)) -ge 60 ] || [ "$finished" -eq 1 ]; then
        sleep 2 # the last deletions reach the zones first
        alive || died
        line=$(sample "$now")
        echo "$line" >>"$csv"
        say "sample $line"
        last_sample=$now
    fi
    [ "$finished" -eq 1 ] && break
    cycles=$((cycles + 1))
    cycle "$cycles"
    alive || died
done

t quit >/dev/null
for _ in $(seq 300); do alive || break; sleep 0.1; done
alive && { say "FAIL: the program did not quit"; exit 1; }
wait "$launcher"; status=$?
trap - EXIT
[ "$status" -eq 0 ] || say "the program exited with status $status"

python3 "$here/soak_plot.py" "$csv" "$out/soak.svg" "$out/growth.txt" || errors=$((errors + 1))
cat "$out/growth.txt" | tee -a "$log"
rm -f "$tessaly"
say "$cycles cycles, $errors errors"
[ "$errors" -le 2 ] && [ "$status" -eq 0 ]
