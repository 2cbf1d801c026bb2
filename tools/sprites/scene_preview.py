#!/usr/bin/env python3
"""A made-up moment of the saver at 1x, for judging the sprites as a user sees them:
frames of the shipped sheet are drawn centred on their positions the way the saver does
(the mask cut out of the backdrop, the sheet added in), over a small desktop.

    python3 tools/sprites/scene_preview.py [out.png] [--scale 1]
"""
import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pictures  # noqa: E402
from contact_sheet import ROOT, read_committed_art  # noqa: E402
from pixels import Image, write_png  # noqa: E402


def draw_frame(dst, sheet, mask, table, f, x, y):
    w, h, sx, sy = table[f]
    left, top = int(x) - w // 2, int(y) - h // 2
    for yy in range(h):
        for xx in range(w):
            if 0 <= sy + yy < sheet.height and mask.rows[sy + yy][sx + xx] == (0, 0, 0):
                dst.put(left + xx, top + yy, sheet.rows[sy + yy][sx + xx])


def scene(sheet, mask, table, w=480, h=270):
    img = pictures._desktop(w, h)
    rng = random.Random(5)
    # Four Shamans; one casting with its glowing column ahead of it.
    draw_frame(img, sheet, mask, table, 200 + 48 + 7, 60, 60)
    draw_frame(img, sheet, mask, table, 347, 110, 60)
    draw_frame(img, sheet, mask, table, 272 + 16 + 4 * 6 + 1, 420, 50)
    draw_frame(img, sheet, mask, table, 351 + 4 * 2, 420, 220)
    draw_frame(img, sheet, mask, table, 423 + 2, 50, 220)
    # Villagers: a line-up of the blue tribe, a red crowd cheering, a scuffle, the fallen.
    for k in range(6):
        draw_frame(img, sheet, mask, table, 40 + 32 + 2, 150 + k * 14, 110)
    for k in range(5):
        draw_frame(img, sheet, mask, table, 527 + (k % 4) * 4 + k % 4, 300 + k * 16, 120 + (k % 2) * 6)
    draw_frame(img, sheet, mask, table, 655 + 2 * 2 + 1, 210, 170)     # a blue punch to the right
    draw_frame(img, sheet, mask, table, 631 + 6, 232, 170)             # red knocked back, facing left
    draw_frame(img, sheet, mask, table, 719 + 25 * 2 + 3 * 2 + 2, 260, 200)  # a yellow body
    draw_frame(img, sheet, mask, table, 744 + 24, 280, 150)            # a spirit rising
    for k in range(8):
        s = rng.randrange(8)
        draw_frame(img, sheet, mask, table, s * 4 + rng.randrange(4), rng.randrange(20, w - 20), rng.randrange(140, 260))
    # Fire throwers and fire.
    draw_frame(img, sheet, mask, table, 977 + 8, 120, 200)
    draw_frame(img, sheet, mask, table, 1017 + 24 + 1, 360, 180)
    draw_frame(img, sheet, mask, table, 1057 + 23 * 3 + 12, 330, 210)
    draw_frame(img, sheet, mask, table, 854, 300, 210)
    for k in range(5):
        draw_frame(img, sheet, mask, table, 855 + k, 306 + k * 4, 210)
    draw_frame(img, sheet, mask, table, 1175, 160, 240)
    for k in range(4):
        draw_frame(img, sheet, mask, table, 834, 190 + k * 6, 250)
        draw_frame(img, sheet, mask, table, 893 + k, 190 + k * 6, 244 - k * 3)
    for k in range(12):
        draw_frame(img, sheet, mask, table, 825 + rng.randrange(6), 100 + rng.randrange(40), 40 + rng.randrange(40))
        draw_frame(img, sheet, mask, table, 819 + rng.randrange(4), 150 + rng.randrange(60), 90 + rng.randrange(30))
    for k in range(3):
        draw_frame(img, sheet, mask, table, 1149 + 3 + k, 380 + k * 18, 100)
    return img


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out", nargs="?", default=os.path.join(ROOT, "out", "scene.png"))
    ap.add_argument("--scale", type=int, default=1)
    args = ap.parse_args()
    sheet, mask, table = read_committed_art()
    img = scene(sheet, mask, table)
    if args.scale > 1:
        big = Image(img.width * args.scale, img.height * args.scale)
        big.blit(img, 0, 0, args.scale)
        img = big
    write_png(args.out, img)
    print("wrote", args.out)


if __name__ == "__main__":
    main()
