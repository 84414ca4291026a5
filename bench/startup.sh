#!/usr/bin/env bash
# Time from process start to a running event loop, measured as the moment the new instance first
# answers on its control bus, and to the first panel painted (the program says when on its
# "tessaly.startup" logging category, on the same monotonic clock). Run inside
# scripts/with-desktop:
#   scripts/with-desktop bench/startup.sh build-bench/src/app/tessaly [RUNS]
set -euo pipefail
tessaly="$1"; runs="${2:-10}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TESSALY_HOME="$work/data" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
python3 - "$tessaly" "$runs" <<'PY'
import json, os, re, subprocess, sys, time, statistics
tessaly, runs = sys.argv[1], int(sys.argv[2])
ask = ["dbus-send", "--session", "--print-reply", "--dest=io.tessaly.Tessaly", "/io/tessaly/Tessaly",
       "io.tessaly.Tessaly.Control.Widgets"]
env = dict(os.environ, QT_LOGGING_RULES="tessaly.startup.info=true")
answers, paints = [], []
for run in range(runs + 1):
    start = time.monotonic()
    p = subprocess.Popen([tessaly], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                         text=True)
    while subprocess.run(ask, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        time.sleep(0.002)
    answered = (time.monotonic() - start) * 1000
    time.sleep(1)  # the first paint comes after the event loop starts
    subprocess.run([tessaly, "quit"], stdout=subprocess.DEVNULL)
    err = p.communicate()[1]
    painted = re.search(r"first panel painted at monotonic ([0-9.]+) ms", err)
    if run == 0:
        # As after the welcome: later launches keep Studio closed.
        layout = os.path.join(os.environ["TESSALY_HOME"], "layout.json")
        with open(layout) as f:
            doc = json.load(f)
        doc["onboarded"] = True
        with open(layout, "w") as f:
            json.dump(doc, f)
    if run > 0:  # the first run only writes the document
        answers.append(answered)
        if painted:
            paints.append(float(painted.group(1)) - start * 1000)
def line(name, times):
    return (f"{name}: median {statistics.median(times):.1f} ms, min {min(times):.1f} ms, "
            f"max {max(times):.1f} ms")
print(f"runs {runs}")
print(line("control bus answers", answers))
print(line("first panel painted", paints) if paints else "first panel painted: never said")
PY
