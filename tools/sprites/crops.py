#!/usr/bin/env python3
"""Crops of every kind of figure as the saver draws them, composited on three common
desktops: a dark terminal, a white window and a mid-tone wallpaper. One PNG per kind
and scale, each with a band per backdrop; it reads the shipped sheet, mask and frame
table (or those under --root, to look at an older checkout).

    python3 tools/sprites/crops.py OUT_DIR [--root DIR] [--prefix after]

Writes OUT_DIR/PREFIX_KIND_1x.png and PREFIX_KIND_4x.png.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contact_sheet import ROOT, read_committed_art  # noqa: E402
from pixels import Image, write_png  # noqa: E402

DARK = (24, 26, 30)
WHITE = (245, 245, 245)

# Frames per kind: walks toward, across and away from the viewer, standing, fighting.
KINDS = {
    "villagers": list(range(0, 4)) + list(range(8, 12)) + list(range(16, 20)) + [32, 34, 36]
    + list(range(80, 84)) + list(range(88, 92)) + list(range(96, 100)) + [495, 496, 655, 656, 623, 720],
    "throwers": list(range(897, 901)) + list(range(905, 909)) + list(range(913, 917)) + [929, 1057, 1058, 1061],
    "shamans": [200, 201, 204] + list(range(216, 220)) + list(range(224, 228)) + list(range(232, 236))
    + [248, 249, 250, 351, 423],
    "spirits": [743, 768, 793, 818],
    "walkers": [1149, 1150, 1151, 1155, 1156, 1157],
}


def wallpaper(x, y):
    """A soft mid-tone teal and slate pattern."""
    v = ((x // 7 + y // 5) % 5) * 4
    return (70 + v, 104 + v // 2, 120 + v)


def backdrop(kind, x, y):
    if kind == "dark":
        return DARK
    if kind == "white":
        return WHITE
    return wallpaper(x, y)


def crops(frames, table, sheet, mask, scale):
    cells = [table[f] for f in frames]
    pad = 4
    width = sum(w + pad for w, _, _, _ in cells) + pad
    height = max(h for _, h, _, _ in cells) + 2 * pad
    out = Image(width * scale, 3 * height * scale)
    for band, kind in enumerate(("dark", "white", "wallpaper")):
        for y in range(height):
            for x in range(width):
                out.fill_rect(x * scale, (band * height + y) * scale, scale, scale, backdrop(kind, x, y))
        x0 = pad
        for w, h, sx, sy in cells:
            y0 = band * height + pad
            for yy in range(h):
                for xx in range(w):
                    if mask.rows[sy + yy][sx + xx] == (0, 0, 0):
                        out.fill_rect((x0 + xx) * scale, (y0 + yy) * scale, scale, scale, sheet.rows[sy + yy][sx + xx])
            x0 += w + pad
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--root", default=ROOT)
    ap.add_argument("--prefix", default="crops")
    args = ap.parse_args()
    sheet, mask, table = read_committed_art(args.root)
    os.makedirs(args.out, exist_ok=True)
    for kind, frames in KINDS.items():
        for scale in (1, 4):
            path = os.path.join(args.out, "%s_%s_%dx.png" % (args.prefix, kind, scale))
            write_png(path, crops(frames, table, sheet, mask, scale))
            print("wrote", path)


if __name__ == "__main__":
    main()
