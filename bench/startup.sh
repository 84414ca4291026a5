#!/usr/bin/env bash
# Time from process start to a running event loop, measured as the moment the new instance first
# answers on its control bus. Run inside scripts/with-desktop:
#   scripts/with-desktop bench/startup.sh build-bench/src/app/tessaly [RUNS]
set -euo pipefail
tessaly="$1"; runs="${2:-10}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TESSALY_HOME="$work/data" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
python3 - "$tessaly" "$runs" <<'PY'
import subprocess, sys, time, statistics
tessaly, runs = sys.argv[1], int(sys.argv[2])
ask = ["dbus-send", "--session", "--print-reply", "--dest=io.tessaly.Tessaly", "/io/tessaly/Tessaly",
       "io.tessaly.Tessaly.Control.Widgets"]
times = []
for run in range(runs + 1):
    start = time.monotonic()
    p = subprocess.Popen([tessaly], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while subprocess.run(ask, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        time.sleep(0.002)
    if run > 0:  # the first run only writes the document
        times.append((time.monotonic() - start) * 1000)
    subprocess.run([tessaly, "quit"], stdout=subprocess.DEVNULL)
    p.wait()
print(f"runs {runs}: median {statistics.median(times):.1f} ms, min {min(times):.1f} ms, max {max(times):.1f} ms")
PY
