#!/usr/bin/env python3
"""Reads a WAYLAND_DEBUG=client log of Tessaly and tells what became of its popups:
popup_log.py LOG prints one JSON object per xdg_popup, in the order they were made: popup
(its id), parent ("layer" with the layer surface's margin, or "popup" with the parent popup's
id), grab (the serial, or null), placed (x, y, w, h against the parent, from the last
configure), buffers (sizes attached to its surface), done (the compositor dismissed it) and
destroyed (we destroyed it)."""
import json
import re
import sys

line_re = re.compile(r"^\[\s*([0-9.]+)\]\s+(->\s+)?(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")


def ids(text):
    return re.findall(r"@(\d+)", text)


def main(path):
    popups = []
    by_popup = {}           # xdg_popup id -> record
    xdg_of_popup = {}       # xdg_surface id -> record (of the popup made from it)
    wl_of_xdg = {}          # xdg_surface id -> wl_surface id
    margins = {}            # zwlr_layer_surface_v1 id -> margin
    buffers = {}            # wl_buffer id -> [w, h]
    by_wl = {}              # wl_surface id -> record
    with open(path, errors="replace") as log:
        for line in log:
            m = line_re.match(line)
            if not m:
                continue
            _, sent, iface, oid, name, rest = m.groups()
            if sent:
                if iface == "xdg_wm_base" and name == "get_xdg_surface":
                    xid, wid = ids(rest)
                    wl_of_xdg[xid] = wid
                elif iface == "xdg_surface" and name == "get_popup":
                    found = ids(rest)
                    parent = found[1] if len(found) == 3 else None
                    rec = {"popup": int(found[0]), "parent": None, "grab": None, "placed": None,
                           "buffers": [], "done": False, "destroyed": False}
                    if parent:
                        rec["parent"] = {"popup": xdg_of_popup[parent]["popup"]}
                    popups.append(rec)
                    by_popup[found[0]] = rec
                    xdg_of_popup[oid] = rec
                    by_wl[wl_of_xdg[oid]] = rec
                elif iface == "zwlr_layer_surface_v1" and name == "set_margin":
                    margins[oid] = [int(x) for x in rest.split(",")]
                elif iface == "zwlr_layer_surface_v1" and name == "get_popup":
                    by_popup[ids(rest)[0]]["parent"] = {"layer": margins.get(oid)}
                elif iface == "xdg_popup" and name == "grab" and oid in by_popup:
                    by_popup[oid]["grab"] = int(rest.split(",")[1])
                elif iface == "xdg_popup" and name == "destroy" and oid in by_popup:
                    by_popup[oid]["destroyed"] = True
                    del by_popup[oid]
                elif iface == "wl_shm_pool" and name == "create_buffer":
                    parts = rest.split(",")
                    buffers[ids(parts[0])[0]] = [int(parts[2]), int(parts[3])]
                elif iface == "wl_surface" and name == "attach" and oid in by_wl:
                    found = ids(rest)
                    if found and found[0] in buffers:
                        by_wl[oid]["buffers"].append(buffers[found[0]])
                elif iface == "wl_surface" and name == "destroy":
                    by_wl.pop(oid, None)
            elif iface == "xdg_popup" and oid in by_popup:
                if name == "configure":
                    by_popup[oid]["placed"] = [int(x) for x in rest.split(",")]
                elif name == "popup_done":
                    by_popup[oid]["done"] = True
    for rec in popups:
        print(json.dumps(rec))


if __name__ == "__main__":
    main(sys.argv[1])
