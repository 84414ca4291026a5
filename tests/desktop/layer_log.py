#!/usr/bin/env python3
"""Reads a WAYLAND_DEBUG=client log of Tessaly and tells what its layer surfaces were asked to
be: layer_log.py LOG prints one JSON object per layer surface (the last one made for each
wl_surface id): wl_surface, the wl_output id it was made on, layer, namespace, size, margin (top right bottom left), exclusive
zone, keyboard interactivity, input region, buffer scale, the sizes of the buffers attached, and every damage
request with its time stamp (ms). Destroyed surfaces are left out."""
import json
import re
import sys

line_re = re.compile(r"^\[\s*([0-9.]+)\]\s+->\s+(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")


def args(text):
    out = []
    for part in re.findall(r'"[^"]*"|[^,]+', text):
        part = part.strip()
        out.append(part.strip('"'))
    return out


def main(path):
    surfaces = {}      # zwlr_layer_surface_v1 id -> record
    by_wl = {}         # wl_surface id -> record
    buffers = {}       # wl_buffer id -> (w, h)
    regions = {}       # wl_region id -> rectangles added
    with open(path, errors="replace") as log:
        for line in log:
            m = line_re.match(line)
            if not m:
                continue
            stamp, iface, oid, request, rest = m.groups()
            a = args(rest)
            if iface == "zwlr_layer_shell_v1" and request == "get_layer_surface":
                lid = re.search(r"@(\d+)", a[0]).group(1)
                wid = re.search(r"@(\d+)", a[1]).group(1)
                out = re.search(r"@(\d+)", a[2])
                rec = {"wl_surface": int(wid), "output": int(out.group(1)) if out else None,
                       "layer": int(a[3]), "namespace": a[4],
                       "size": None, "margin": None, "exclusive": None, "keyboard": None,
                       "input": None, "scale": 1, "attached": [], "damage": []}
                surfaces[lid] = rec
                by_wl[wid] = rec
            elif iface == "zwlr_layer_surface_v1" and oid in surfaces:
                rec = surfaces[oid]
                if request == "set_size":
                    rec["size"] = [int(x) for x in a]
                elif request == "set_margin":
                    rec["margin"] = [int(x) for x in a]
                elif request == "set_exclusive_zone":
                    rec["exclusive"] = int(a[0])
                elif request == "set_keyboard_interactivity":
                    rec["keyboard"] = int(a[0])
                elif request == "set_layer":
                    rec["layer"] = int(a[0])
                elif request == "destroy":
                    rec["destroyed"] = True
            elif iface == "wl_compositor" and request == "create_region":
                regions[re.search(r"@(\d+)", a[0]).group(1)] = []
            elif iface == "wl_region" and request == "add" and oid in regions:
                regions[oid].append([int(x) for x in a])
            elif iface == "wl_shm_pool" and request == "create_buffer":
                bid = re.search(r"@(\d+)", a[0]).group(1)
                buffers[bid] = [int(a[2]), int(a[3])]
            elif iface == "wl_surface" and oid in by_wl:
                rec = by_wl[oid]
                if request == "attach" and a[0] != "nil":
                    bid = re.search(r"@(\d+)", a[0]).group(1)
                    rec["attached"].append(buffers.get(bid))
                elif request == "set_input_region" and a[0] != "nil":
                    rec["input"] = regions.get(re.search(r"@(\d+)", a[0]).group(1))
                elif request == "set_buffer_scale":
                    rec["scale"] = int(a[0])
                elif request == "damage_buffer":
                    rec["damage"].append([float(stamp)] + [int(x) for x in a])
    for rec in by_wl.values():
        if not rec.get("destroyed"):
            print(json.dumps(rec))


if __name__ == "__main__":
    main(sys.argv[1])
