#!/usr/bin/env python3
"""Draws the soak's samples as small SVG line charts, one per measure, and writes the growth of
each measure from the 10-minute sample (the first one when the run is shorter) to the last.

    soak_plot.py SOAK_CSV OUT_SVG [OUT_GROWTH_TXT]
"""
import csv
import sys

MEASURES = [
    ("rss_kb", "RSS (MiB)", 1 / 1024),
    ("pss_kb", "PSS (MiB)", 1 / 1024),
    ("fds", "open file descriptors", 1),
    ("inotify_watches", "inotify watches", 1),
    ("x_windows", "X windows", 1),
    ("x_pixmaps", "X pixmaps", 1),
    ("threads", "threads", 1),
]


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def chart(x0, y0, w, h, title, points):
    """One chart: a frame, the min and max on the left, minutes along the bottom."""
    parts = [f'<g transform="translate({x0},{y0})">',
             f'<rect x="0" y="0" width="{w}" height="{h}" fill="#fff" stroke="#ccc"/>',
             f'<text x="4" y="-6" font-size="12" font-weight="bold">{title}</text>']
    if points:
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        xmax = max(max(xs), 1)
        lo, hi = min(ys), max(ys)
        if hi - lo < 1e-9:
            lo, hi = lo - 1, hi + 1
        pad = (hi - lo) * 0.1
        lo, hi = lo - pad, hi + pad

        def at(p):
            return (p[0] / xmax * w, h - (p[1] - lo) / (hi - lo) * h)

        line = " ".join(f"{x:.1f},{y:.1f}" for x, y in map(at, points))
        parts.append(f'<polyline points="{line}" fill="none" stroke="#0a7cff" stroke-width="1.5"/>')
        if xmax >= 10:
            mark = at((10, lo))[0]
            parts.append(f'<line x1="{mark:.1f}" y1="0" x2="{mark:.1f}" y2="{h}" stroke="#f90" '
                         'stroke-dasharray="3,3"/>')
        fmt = "{:.1f}" if hi - lo < 20 else "{:.0f}"
        parts.append(f'<text x="-4" y="10" font-size="10" text-anchor="end">{fmt.format(hi - pad)}</text>')
        parts.append(f'<text x="-4" y="{h}" font-size="10" text-anchor="end">{fmt.format(lo + pad)}</text>')
        parts.append(f'<text x="{w}" y="{h + 12}" font-size="10" text-anchor="end">{xmax:.0f} min</text>')
        parts.append(f'<text x="0" y="{h + 12}" font-size="10">0</text>')
    parts.append("</g>")
    return "\n".join(parts)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    with open(sys.argv[1], newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows:
        sys.exit("soak_plot: no samples")
    minutes = [number(r["elapsed_s"]) / 60 for r in rows]
    w, h, cols = 260, 110, 4
    charts = []
    growth = []
    base_index = next((i for i, m in enumerate(minutes) if m >= 10), 0)
    for k, (key, title, scale) in enumerate(MEASURES):
        points = [(m, number(r.get(key)) * scale) for m, r in zip(minutes, rows)
                  if number(r.get(key)) is not None]
        col, row = k % cols, k // cols
        charts.append(chart(60 + col * (w + 70), 30 + row * (h + 50), w, h, title, points))
        base, last = number(rows[base_index].get(key)), number(rows[-1].get(key))
        if base is not None and last is not None:
            change = last - base
            percent = f"{change / base * 100:+.1f} %" if base else "n/a"
            growth.append(f"{key}: {base:g} at {minutes[base_index]:.1f} min -> {last:g} at "
                          f"{minutes[-1]:.1f} min ({change:+g}, {percent})")
    rows_of_charts = (len(MEASURES) + cols - 1) // cols
    width, height = 60 + cols * (w + 70), 30 + rows_of_charts * (h + 50)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif">\n<rect width="100%" height="100%" fill="#f7f7f7"/>\n'
           + "\n".join(charts) + "\n</svg>\n")
    with open(sys.argv[2], "w") as f:
        f.write(svg)
    text = "\n".join(growth) + "\n"
    if len(sys.argv) > 3:
        with open(sys.argv[3], "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
