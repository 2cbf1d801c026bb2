#!/usr/bin/env python3
"""Writes world/finale_path.h: the word the finale's walkers write in footprints.

The word is "Vandrel" in joined-up handwriting: a capital V, the a's bowl, its stem
joined to the n, the d, the r (stem and arm) and "el" joined, the pen lifting between
them where the walkers must turn round. Each stroke is a Catmull-Rom curve through hand-placed points, resampled at
an even spacing, so the walkers (2 pixels a tick, turning 18 degrees a tick) can follow it.
The first and last point of every stroke carry the pen flag: arriving there puts the
pen down or lifts it. Travel points between strokes are walked with the pen up, so the
walkers reach the next stroke heading the way it is written. Coordinates lie in the box x 10..495, y 8..109.

Run: python3 tools/finale_path/make_path.py [--preview out.ppm]
"""
import math
import os
import sys

SPACING = 15.0  # pixels between path points

# Hand-placed points, in a 0..430 x 0..110 design box (baseline y 100, x-height 58).
# The walkers cut corners and turn in circles about 13 pixels across, so every letter
# is drawn with shapes they can follow, no stroke doubles back on itself with the pen
# down and no connecting stroke cuts across a letter: the pen lifts while the walkers
# turn round unseen, so the a and the d keep round closed bowls, the n rises straight
# into its arch and the r's arm leaves its stem without the hump of an n.
STROKES = [
    # V: a small lead-in hook, down to the point, up to a flourish.
    [(8, 24), (16, 12), (28, 14), (36, 38), (46, 72), (55, 100), (65, 70), (77, 38), (89, 16), (102, 10)],
    # Pen up: swing round to the right of the a, so the walkers reach its bowl heading left.
    ("travel", [(128, 34), (166, 52)]),
    # a: round the bowl from its top right and back up to it.
    [(152, 64), (140, 57), (125, 59), (113, 71), (110, 88), (118, 99), (133, 100), (146, 88), (152, 70),
     (153, 60)],
    # Pen up: turn round over the bowl unseen.
    ("travel", [(156, 47), (164, 50), (160, 57)]),
    # The a's stem down and out, rising into the n's stem, over its arch and out.
    [(156, 62), (156, 80), (158, 98), (167, 101), (176, 93), (180, 76), (182, 60), (190, 55), (200, 55),
     (209, 59), (214, 70), (216, 99), (225, 101)],
    # Pen up: round to the top right of the d's bowl, arriving heading left.
    ("travel", [(236, 90), (252, 66), (266, 52), (268, 62)]),
    # d: a round bowl closed against its stem, then straight up the stem to the top.
    [(262, 60), (250, 56), (236, 59), (227, 70), (226, 86), (233, 98), (247, 101), (259, 95), (262, 80),
     (263, 50), (264, 10)],
    # Pen up: turn round over the d's top and come down onto the r's stem.
    ("travel", [(276, 14), (289, 22), (292, 34)]),
    # r: its stem straight down ...
    [(292, 46), (292, 74), (292, 100)],
    # ... pen up, turn round under it and climb back to its middle ...
    ("travel", [(300, 101), (298, 90), (293, 78)]),
    # ... and its arm sweeping off to the upper right.
    [(293, 68), (298, 55), (307, 48), (319, 49)],
    # Pen up: down to the e's lower left.
    ("travel", [(324, 66), (325, 90)]),
    # e: in from the lower left, round its loop and out; then the l's tall loop and a tail.
    [
        (329, 97), (342, 90), (356, 81), (362, 69), (356, 58), (343, 58), (333, 71), (331, 88), (340, 100),
        (356, 101), (369, 94),
        (383, 76), (395, 48), (400, 22), (394, 10), (384, 15), (380, 38), (381, 66), (386, 91), (397, 101),
        (413, 98), (429, 89),
    ],
]

# Map the design box onto the path's box.
X0, X1 = 10.0, 495.0
Y0, Y1 = 8.0, 109.0


def catmull_rom(points, steps=24):
    pts = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(points[-1])
    return out


def resample(curve, spacing):
    total = sum(math.dist(curve[i], curve[i + 1]) for i in range(len(curve) - 1))
    n = max(1, round(total / spacing))
    step = total / n
    out = [curve[0]]
    travelled, want, i = 0.0, step, 0
    while len(out) < n and i < len(curve) - 1:
        seg = math.dist(curve[i], curve[i + 1])
        if travelled + seg >= want:
            t = (want - travelled) / seg if seg else 0
            out.append((curve[i][0] + t * (curve[i + 1][0] - curve[i][0]), curve[i][1] + t * (curve[i + 1][1] - curve[i][1])))
            want += step
            continue
        travelled += seg
        i += 1
    out.append(curve[-1])
    return out


def build():
    strokes = [s for s in STROKES if not isinstance(s, tuple)]
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    sx = (X1 - X0) / (max(xs) - min(xs))
    sy = (Y1 - Y0) / (max(ys) - min(ys))
    points = []
    for stroke in STROKES:
        if isinstance(stroke, tuple):
            # Travel points between strokes: walked with the pen up, never flagged.
            for x, y in stroke[1]:
                x, y = X0 + (x - min(xs)) * sx, Y0 + (y - min(ys)) * sy
                points.append((min(max(x, X0), X1), min(max(y, Y0), Y1), 0))
            continue
        mapped = [(X0 + (x - min(xs)) * sx, Y0 + (y - min(ys)) * sy) for x, y in stroke]
        pts = resample(catmull_rom(mapped), SPACING)
        for j, (x, y) in enumerate(pts):
            # The curve may swing slightly past its control points; keep it in the box.
            x = min(max(x, X0), X1)
            y = min(max(y, Y0), Y1)
            points.append((x, y, 1 if j in (0, len(pts) - 1) else 0))
    assert len(points) <= 199
    return points


def write_header(points, path):
    lines = ["// Generated by tools/finale_path/make_path.py; do not edit.",
             "// The finale's word, \"Vandrel\" in joined-up handwriting: path points in a 500 x 110 box,",
             "// each with its pen flag (arriving at a flagged point puts the pen down or lifts it).",
             "#pragma once", "",
             "struct FinalePoint {", "    float x;  // within the word's box", "    float y;",
             "    int pen;  // 1 = the pen goes down or up here", "};", "",
             "constexpr int kFinalePathCount = %d;" % len(points), "",
             "inline constexpr FinalePoint kFinalePath[kFinalePathCount] = {"]
    for x, y, pen in points:
        lines.append("    {%.1ff, %.1ff, %d}," % (x, y, pen))
    lines.append("};")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_preview(points, path):
    w, h = 520, 130
    img = [[(250, 250, 250)] * w for _ in range(h)]
    pen = 0
    for i in range(len(points) - 1):
        x0, y0, f = points[i]
        if f:
            pen ^= 1
        x1, y1, _ = points[i + 1]
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for s in range(n + 1):
            x = int(x0 + (x1 - x0) * s / n)
            y = int(y0 + (y1 - y0) * s / n)
            c = (170, 20, 20) if pen else (200, 200, 230)
            for dy in (0, 1):
                for dx in (0, 1):
                    if 0 <= x + dx < w and 0 <= y + dy < h:
                        img[y + dy][x + dx] = c
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (w, h))
        f.write(bytes(v for row in img for px in row for v in px))


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    pts = build()
    write_header(pts, os.path.join(root, "world", "finale_path.h"))
    if len(sys.argv) > 2 and sys.argv[1] == "--preview":
        write_preview(pts, sys.argv[2])
    print("%d points, %d pen flags" % (len(pts), sum(p[2] for p in pts)))
