#!/usr/bin/env python3
"""Drives Studio's Profiles section through the accessibility bus, as a screen reader would:
creates, switches to and deletes profiles by their names. The program must run with
accessibility on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) and Studio must be open at Profiles.

    soak_studio.py PID new NAME | switch NAME | delete NAME | names  [OP NAME]...

Each operation waits (at most 10 s) until the rows show its result. Exit 1 with a message when
something is not found in time.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def app_of(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def children(node):
    try:
        count = node.get_child_count()
    except Exception:
        return []
    out = []
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except Exception:
            continue
        if child is not None:
            out.append(child)
    return out


def text_of(node):
    try:
        return node.get_text(0, -1)
    except Exception:
        return None


def find_all(node, keep, depth=0):
    """Every node under `node` that `keep` accepts, depth first (no deeper than 40 levels)."""
    found = []
    if depth > 40:
        return found
    for child in children(node):
        if keep(child):
            found.append(child)
        found.extend(find_all(child, keep, depth + 1))
    return found


def role(node):
    try:
        return node.get_role_name()
    except Exception:
        return ""


def name(node):
    try:
        return node.get_name() or ""
    except Exception:
        return ""


def profiles_page(app):
    """The Studio page holding the "New Profile" form: the nearest ancestor of its
    "Create Empty" button that also holds the profile rows."""
    buttons = find_all(app, lambda n: role(n) == "push button" and name(n) == "Create Empty")
    if not buttons:
        return None, None
    create = buttons[0]
    page = create
    for _ in range(12):
        parent = page.get_parent()
        if parent is None:
            break
        page = parent
        if find_all(page, lambda n: role(n) == "push button" and name(n) == "Switch") or \
                find_all(page, lambda n: role(n) == "label" and name(n) == "Active"):
            return page, create
    return None, create


def rows(page):
    """(name, row node) for every profile row: a node whose own children hold a text field and
    either a "Switch" button or an "Active" label."""
    out = []
    for node in find_all(page, lambda n: True):
        kids = children(node)
        fields = [k for k in kids if role(k) in ("text", "entry")]
        marks = [k for k in kids if name(k) in ("Switch", "Active")]
        if len(fields) == 1 and marks:
            out.append((text_of(fields[0]) or "", node))
    return out


def until(what, check, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = check()
        if result:
            return result
        time.sleep(0.1)
    sys.exit(f"soak_studio: {what}")


def press(node):
    node.do_action(0)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    pid = int(sys.argv[1])
    ops = sys.argv[2:]
    app = until("no accessible application with that process id", lambda: app_of(pid))
    page, create = until("Studio's Profiles page is not there",
                         lambda: (lambda p: p if p[0] is not None else None)(profiles_page(app)))
    i = 0
    while i < len(ops):
        op = ops[i]
        if op == "names":
            print("\n".join(n for n, _ in rows(page)))
            i += 1
            continue
        target = ops[i + 1]
        i += 2
        if op == "new":
            # The only empty text field on the page: every row's field holds its name.
            field = until("no field for a new profile's name", lambda: find_all(
                page, lambda n: role(n) in ("text", "entry") and not text_of(n)))[0]
            field.set_text_contents(target)
            until("the name did not reach the field", lambda: text_of(field) == target)
            press(create)
            until(f"no row for the new profile {target}",
                  lambda: any(n == target for n, _ in rows(page)))
        elif op in ("switch", "delete"):
            row = until(f"no row for profile {target}",
                        lambda: next((r for n, r in rows(page) if n == target), None))
            kids = children(row)
            if op == "switch":
                button = next((k for k in kids if name(k) == "Switch"), None)
                if button is None:
                    continue  # already active
                press(button)
                until(f"profile {target} did not become active", lambda: any(
                    n == target and any(name(k) == "Active" for k in children(r))
                    for n, r in rows(page)))
            else:
                buttons = [k for k in kids if role(k) == "push button" and name(k) != "Switch"]
                if not buttons:
                    sys.exit(f"soak_studio: no delete button in the row of {target}")
                press(buttons[-1])
                until(f"profile {target} was not deleted",
                      lambda: not any(n == target for n, _ in rows(page)))
        else:
            sys.exit(f"soak_studio: unknown operation {op}")


if __name__ == "__main__":
    main()
