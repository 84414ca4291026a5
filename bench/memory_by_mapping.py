#!/usr/bin/env python3
"""What a running process's memory is made of: RSS, PSS and private memory per mapped file
(anonymous memory, the heap and stacks grouped by their kind), largest first.

    memory_by_mapping.py PID [TOP]
"""
import re
import sys
from collections import defaultdict

HEADER = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")


def main():
    pid = sys.argv[1]
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    totals = defaultdict(lambda: defaultdict(int))
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            header = HEADER.match(line)
            if header:
                name = header.group(1) or "[anonymous]"
                if name.startswith("/memfd:"):
                    name = "[memfd]"
                continue
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss", "Private_Clean", "Private_Dirty"):
                totals[name][key] += int(rest.split()[0])
    rows = sorted(totals.items(), key=lambda kv: -kv[1]["Rss"])
    print(f"{'RSS':>8} {'PSS':>8} {'private':>8}  mapping (kB)")
    for name, v in rows[:top]:
        private = v["Private_Clean"] + v["Private_Dirty"]
        print(f"{v['Rss']:8} {v['Pss']:8} {private:8}  {name}")
    all_rss = sum(v["Rss"] for v in totals.values())
    all_pss = sum(v["Pss"] for v in totals.values())
    all_private = sum(v["Private_Clean"] + v["Private_Dirty"] for v in totals.values())
    print(f"{all_rss:8} {all_pss:8} {all_private:8}  total")


main()
