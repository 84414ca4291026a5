#!/usr/bin/env python3
"""Measures running processes side by side over the same window of time.

    idle_measure.py SECONDS NAME=PID [NAME=PID ...]

For each: processor time (user + system, all threads), RSS, PSS and private memory
(Private_Clean + Private_Dirty: what the process alone holds, whatever else shares its
libraries) at the end, wake-ups per second (how many times its threads were put on a processor, from schedstat), and threads.
"""
import os
import sys
import time

HZ = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def schedules(pid):
    """Times each thread was put on a processor, by thread id."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                counts[task] = int(f.read().split()[2])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return counts


def wakeups(before, after):
    """Over threads alive at the end; a thread that ended meanwhile counts nothing."""
    return sum(count - before.get(task, 0) for task, count in after.items())


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss", "Private_Clean", "Private_Dirty"):
                values[key] = int(rest.split()[0]) / 1024
    values["Private"] = values["Private_Clean"] + values["Private_Dirty"]
    return values


def main():
    seconds = float(sys.argv[1])
    procs = [arg.split("=", 1) for arg in sys.argv[2:]]
    before = {name: (cpu_ticks(pid), schedules(pid)) for name, pid in procs}
    start = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    for name, pid in procs:
        ticks = cpu_ticks(pid) - before[name][0]
        wakes = wakeups(before[name][1], schedules(pid))
        mem = memory(pid)
        threads = len(os.listdir(f"/proc/{pid}/task"))
        print(f"{name:8} CPU {ticks / HZ:6.2f} s in {elapsed:.0f} s | RSS {mem['Rss']:6.1f} MB"
              f" | PSS {mem['Pss']:6.1f} MB | private {mem['Private']:6.1f} MB | wake-ups {wakes / elapsed:6.1f}/s"
              f" | threads {threads}")


main()
