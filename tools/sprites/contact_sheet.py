#!/usr/bin/env python3
"""Contact sheet of the shipped sprite frames: every frame enlarged on a grid, labelled
with its number, written as a PNG. It reads the shipped files (the sheet, its mask and
world/sprite_frames.cpp), so it shows exactly what the saver will draw.

    python3 tools/sprites/contact_sheet.py [--scale 4] [--frames 0-199] [--width 2400] [out.png]
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pixels import Image, draw_tiny_text, read_bmp, write_png  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BACKGROUND = (92, 108, 128)   # a desktop-like mid tone, so dark outlines and pale ghosts both show
CELL_BACK = (112, 128, 148)
LABEL = (255, 255, 255)


def read_table(path):
    rows = []
    with open(path) as f:
        for line in f:
            m = re.match(r"\s*\{(-?\d+), (-?\d+), (-?\d+), (-?\d+)\}", line)
            if m:
                rows.append(tuple(int(v) for v in m.groups()))
    return rows


def read_committed_art(root=ROOT):
    """The sprite sheet, its mask and the frame table as committed under root."""
    bitmaps = os.path.join(root, "resources", "bitmaps")
    sheet = read_bmp(os.path.join(bitmaps, "IDB_ZUROVAZE.bmp"))
    mask = read_bmp(os.path.join(bitmaps, "IDB_ZUROVAZEMASK.bmp"))
    table = read_table(os.path.join(root, "world", "sprite_frames.cpp"))
    return sheet, mask, table


def parse_frames(text, count):
    if not text:
        return list(range(count))
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return [f for f in out if 0 <= f < count]


def contact_sheet(frames, table, sheet, mask, scale=4, width=2400):
    cells = []
    for f in frames:
        w, h, sx, sy = table[f]
        w, h = min(w, 64), min(h, 48)  # the oversize block 1179 is shown cut down
        cells.append((f, w, h, sx, sy))
    # Flow the cells left to right into lines.
    lines, line, x = [], [], 4
    for c in cells:
        cw = max(c[1] * scale, 4 * len(str(c[0])) * 2) + 8
        if x + cw > width and line:
            lines.append(line)
            line, x = [], 4
        line.append((c, x, cw))
        x += cw
    if line:
        lines.append(line)
    heights = [max(c[2] * scale for c, _, _ in ln) + 22 for ln in lines]
    out = Image(width, sum(heights) + 4, BACKGROUND)
    y = 4
    for ln, lh in zip(lines, heights):
        for (f, w, h, sx, sy), x, cw in ln:
            draw_tiny_text(out, x, y, str(f), LABEL, 2)
            top = y + 14
            out.fill_rect(x, top, w * scale, h * scale, CELL_BACK)
            for yy in range(h):
                for xx in range(w):
                    px, py = sx + xx, sy + yy
                    if not (0 <= px < sheet.width and 0 <= py < sheet.height):
                        continue
                    if mask.rows[py][px] == (0, 0, 0):
                        out.fill_rect(x + xx * scale, top + yy * scale, scale, scale, sheet.rows[py][px])
        y += lh
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out", nargs="?", default=os.path.join(ROOT, "out", "contact_sheet.png"))
    ap.add_argument("--scale", type=int, default=4)
    ap.add_argument("--frames", default="")
    ap.add_argument("--width", type=int, default=2400)
    args = ap.parse_args()
    sheet, mask, table = read_committed_art()
    frames = parse_frames(args.frames, len(table))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    write_png(args.out, contact_sheet(frames, table, sheet, mask, args.scale, args.width))
    print("wrote", args.out)


if __name__ == "__main__":
    main()
