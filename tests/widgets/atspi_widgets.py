#!/usr/bin/env python3
"""Reads the desktop widgets over AT-SPI as a screen reader does: the clock's time, the
calendar's month, a zone's files, a to-do's tasks and the calculator's display. Then changes
them from outside, as a user would (a file saved to the Desktop; Meta+Alt+K, Tab, and keys into
the to-do and the calculator; the clock's next minute), and reads them again. Prints what it
read; exits 1 with the reasons when the widgets do not say what they show.

    atspi_widgets.py DESKTOP_FOLDER ZONE_TITLE"""
import datetime
import os
import re
import subprocess
import sys
import time

import pyatspi

desktop_dir, zone_title = sys.argv[1], sys.argv[2]
problems = []


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "tessaly":
            return app
    return None


def panel(title):
    """The panel window named `title`, read afresh."""
    app = application()
    for i in range(app.childCount if app else 0):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == title:
            return window
    return None


def descendants(acc, depth=0):
    if acc is None or depth > 14:
        return
    yield acc
    for i in range(acc.childCount):
        yield from descendants(acc.getChildAtIndex(i), depth + 1)


def role(acc):
    return acc.getRoleName()


def clock_time(window):
    times = [a.name for a in descendants(window) if re.fullmatch(r"\d\d:\d\d", a.name or "")]
    return times[0] if times else None


def calendar_month(window):
    tables = [a.name for a in descendants(window) if role(a) == "table"]
    return tables[0] if tables else None


def zone_files(window):
    # The list is named after its zone, as the keyboard lands on it.
    if not any(role(a) == "list" and a.name == zone_title for a in descendants(window)):
        return None
    return sorted(a.name for a in descendants(window) if role(a) == "list item")


def tasks(window):
    return [(a.name, a.getState().contains(pyatspi.STATE_CHECKED))
            for a in descendants(window) if role(a) == "check box"]


def calculator_display(window):
    # The display is the text of the part that holds the keys.
    for a in descendants(window):
        keys = [a.getChildAtIndex(i).name for i in range(a.childCount)
                if role(a.getChildAtIndex(i)) == "push button"]
        if "=" in keys and "7" in keys:
            labels = [a.getChildAtIndex(i).name for i in range(a.childCount)
                      if role(a.getChildAtIndex(i)) == "label"]
            return labels[0] if labels else None
    return None


def wait_for(what, title, reader, wanted, timeout=10.0):
    """Reads until `wanted(value)` holds; records a problem when it never does."""
    deadline = time.monotonic() + timeout
    value = None
    while time.monotonic() < deadline:
        try:
            value = reader(panel(title))
        except Exception as error:  # rebuilt under us: read again
            value = f"<{error}>"
        if value is not None and wanted(value):
            print(f"{what}: {value!r}")
            return value
        time.sleep(0.1)
    problems.append(f"{what}: read {value!r}")
    return value


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        time.sleep(0.05)


def active_title():
    out = subprocess.run(["xdotool", "getactivewindow", "getwindowname"],
                         capture_output=True, text=True)
    return out.stdout.strip()


def tab_to(title):
    """Tab through the widgets until the one named `title` has the keyboard."""
    for _ in range(12):
        for _ in range(30):
            if active_title() == title:
                return True
            time.sleep(0.05)
        key("Tab")
    problems.append(f"Tab never reached {title} (at {active_title()!r})")
    return False


def now_minute():
    return time.strftime("%H:%M")


# What the widgets show at first.
start_minute = now_minute()
shown = wait_for("clock", "Clock", clock_time,
                 lambda t: t in (start_minute, now_minute()))
wait_for("calendar", "Calendar", calendar_month,
         lambda m: m == datetime.date.today().strftime("%B %Y"))
files = sorted(n for n in os.listdir(desktop_dir) if not n.startswith("."))
wait_for("zone", zone_title, zone_files, lambda f: f == files)
wait_for("to-do", "To-Do", tasks, lambda t: t == [("Buy milk", False), ("Call Ann", False)])
wait_for("calculator", "Calculator", calculator_display, lambda d: d == "0")

# A file saved to the Desktop.
with open(os.path.join(desktop_dir, "added.txt"), "w") as f:
    f.write("new\n")
wait_for("zone after a file arrived", zone_title, zone_files,
         lambda f: f == sorted(files + ["added.txt"]))

# The keyboard into the widgets: tick the first task, then a sum on the calculator.
key("super+alt+k")
if tab_to("To-Do"):
    key("Down", "space")
    wait_for("to-do after Down, Space", "To-Do", tasks,
             lambda t: t == [("Buy milk", True), ("Call Ann", False)])
if tab_to("Calculator"):
    key("4", "2", "asterisk", "2", "Return")
    wait_for("calculator after 42*2=", "Calculator", calculator_display, lambda d: d == "84")
key("Escape", "Escape", "Escape")

# The clock's next minute.
while now_minute() == start_minute:
    time.sleep(0.5)
later = now_minute()
wait_for("clock a minute on", "Clock", clock_time, lambda t: t == later and t != shown)

for problem in problems:
    print(f"FAIL: {problem}", file=sys.stderr)
sys.exit(1 if problems else 0)
