#!/usr/bin/env python3
"""Walks the active window with Tab, as a screen reader's user would, and reads each focused
object's name and role over AT-SPI (what Orca hears). Prints one line per stop; exits 1 when a
stop has no name, or when no focus is reported at all.

    atspi_tab_walk.py APP_NAME LABEL [MAX_STEPS]

The walk ends when a stop comes round again (the focus chain is a ring)."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

app_name, label = sys.argv[1], sys.argv[2]
max_steps = int(sys.argv[3]) if len(sys.argv) > 3 else 250
focused = []


def on_focus(event):
    if event.detail1 != 1:
        return
    app = event.source.get_application() if event.source else None
    if app is not None and app.name == app_name:
        focused.append(event.source)


def wait_focus(after, timeout=5.0):
    """The newest object focused after the count `after`, waiting until events settle."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    settled = None
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if len(focused) > after:
            # A focus move may report a container and then its current row: take the last.
            if settled is None:
                settled = time.monotonic() + 0.15
            elif time.monotonic() >= settled:
                return focused[-1]
        time.sleep(0.01)
    return focused[-1] if len(focused) > after else None


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def identity(acc):
    return (acc.app.bus_name if acc.app else "", acc.path)


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
seen = []
unnamed = []
steps = 0
for steps in range(1, max_steps + 1):
    before = len(focused)
    key("Tab")
    acc = wait_focus(before)
    if acc is None:  # a stop a screen reader would not announce at all
        unnamed.append(f"step {steps}: Tab moved on and nothing reported focus")
        break
    try:
        name = (acc.name or "").strip()
        role = acc.getRoleName()
        states = acc.getState()
        checked = " (checked)" if states.contains(pyatspi.STATE_CHECKED) else ""
    except Exception as error:  # the object went away under us: the page was rebuilt
        print(f"{label}: step {steps}: gone ({error})")
        continue
    print(f"{label}: {role}: {name or '<no name>'}{checked}")
    if not name:
        parent = acc.parent
        where = f"{parent.getRoleName()} '{parent.name}'" if parent else "no parent"
        unnamed.append(f"{role} in {where}")
    ident = identity(acc)
    if ident in seen:
        break
    seen.append(ident)

pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
if len(seen) < 3:
    print(f"FAIL: {label}: only {len(seen)} focus stops reported", file=sys.stderr)
    sys.exit(1)
if unnamed:
    for stop in unnamed:
        print(f"FAIL: {label}: a focus stop without a name: {stop}", file=sys.stderr)
    sys.exit(1)
print(f"{label}: {len(seen)} stops, all named")
