#!/usr/bin/env python3
"""Draws Vandrel's pictures and writes them with the frame table that describes them.

    python3 tools/sprites/generate.py [repository root]

Writes resources/bitmaps/IDB_ZUROVAZE.bmp (sprite sheet), IDB_ZUROVAZEMASK.bmp (its
mask), IDB_PLINTH2.bmp (the darkening tile), 157.bmp (dialog banner), 146.bmp (dialog
side picture) and world/sprite_frames.cpp. The sheet and the table come from the same
layout, so they always agree. Standard library only.
"""
import os
import sys
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art  # noqa: E402
import layout  # noqa: E402
import pictures  # noqa: E402
from pixels import Image, write_bmp  # noqa: E402
from render3d import crop, extent  # noqa: E402

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def draw(desc):
    """The picture of one frame description: (image, anchor x, anchor y)."""
    kind, tribe = desc[0], desc[1]
    rest = desc[2:]
    if kind == "vwalk":
        return art.villager(tribe, "walk", *rest)
    if kind == "vstand":
        return art.villager(tribe, "stand", rest[0])
    if kind == "vgesture":
        return art.villager(tribe, "gesture", *rest)
    if kind == "vknock":
        return art.villager(tribe, "knock", rest[0])
    if kind == "vpunch":
        return art.villager(tribe, "punch", *rest)
    if kind == "vdie":
        return art.villager(tribe, "die", *rest)
    if kind == "vwave":
        return art.villager(tribe, "wave", 0, rest[0])
    if kind == "vcheer":
        return art.villager(tribe, "cheer", 0, rest[0])
    if kind == "spirit":
        return art.spirit(tribe)
    if kind == "spause":
        return art.shaman(tribe, "pause", *rest)
    if kind == "swalk":
        return art.shaman(tribe, "walk", *rest)
    if kind == "scast":
        return art.shaman(tribe, "cast", *rest)
    if kind == "fwalk":
        return art.thrower(tribe, "walk", *rest)
    if kind == "fstand":
        return art.thrower(tribe, "stand", rest[0])
    if kind == "fthrow":
        return art.thrower(tribe, "throw", *rest)
    if kind == "glow":
        return art.glow(rest[0])
    if kind == "spark":
        return art.spark(tribe, rest[0])
    if kind == "sparkle":
        return art.sparkle(tribe, rest[0])
    if kind == "ember":
        return art.ember(rest[0])
    if kind == "fireball":
        return art.fireball()
    if kind == "trail":
        return art.trail(rest[0])
    if kind == "flame":
        return art.flame(rest[0])
    if kind == "groundfire":
        return art.ground_fire()
    if kind == "burst":
        return art.burst(rest[0])
    raise ValueError(desc)


def _draw_frame(f):
    img, ax, ay = draw(layout.describe(f))
    return img, ax, ay


def natural_width(img, ax, ay):
    """The narrowest frame that keeps the anchor at column width/2 and holds the picture."""
    left, right, _, _ = extent(img, ax, ay)
    w = 1
    while left > w // 2 or right > w - 1 - w // 2:
        w += 1
    return w


def build_table(pictures_by_frame):
    """Frame widths from the pictures, widened where a row must land exactly."""
    descs = {f: layout.describe(f) for f in range(1179)}
    natural = {}
    for f, d in descs.items():
        c = layout.width_class(d)
        natural[c] = max(natural.get(c, 0), natural_width(*pictures_by_frame[f]))
    fixed = dict(layout.CLASS_WIDTH)
    for f, (w, h, x, y) in layout.FIXED_ROWS.items():
        if f != 1179:
            fixed[layout.width_class(descs[f])] = w
    chosen = {}
    for c, w in natural.items():
        if c in fixed:
            if w > fixed[c]:
                raise RuntimeError("pose %s is %d wide, must be %d" % (c, w, fixed[c]))
            chosen[c] = fixed[c]
        else:
            chosen[c] = max(w, layout.MIN_WIDTH.get(c[0], 0))
    widths = {f: chosen[layout.width_class(d)] for f, d in descs.items()}
    table, used = layout.pack(widths)
    for target, column in layout.ALIGN.items():
        short = column - table[target][2]
        row = [f for f in range(target) if table[f][3] == table[target][3]]
        if short < 0 or (short > 0 and not row):
            raise RuntimeError("frame %d lands at column %d, cannot move it to %d" % (target, table[target][2], column))
        k = 0
        while short > 0:
            f = row[-1 - (k % len(row))]
            step = 2 if short >= 2 else 1
            widths[f] += step
            short -= step
            k += 1
        table, used = layout.pack(widths)
    return table, used


def check_table(table):
    bad = []
    for f, want in layout.FIXED_ROWS.items():
        if table[f] != want:
            bad.append("frame %d: %s, want %s" % (f, table[f], want))
    return bad


def compose(table, pictures_by_frame):
    sheet = Image(layout.SHEET_W, layout.SHEET_H, BLACK)
    mask = Image(layout.SHEET_W, layout.SHEET_H, WHITE)
    clipped = {}
    for f in range(1179):
        w, h, sx, sy = table[f]
        img, ax, ay = pictures_by_frame[f]
        frame = crop(img, w, h, ax, ay)
        total = sum(1 for row in img.rows for c in row if c is not None)
        inside = sum(1 for row in frame.rows for c in row if c is not None)
        if inside < total:
            clipped[f] = total - inside
        for y in range(h):
            for x in range(w):
                c = frame.rows[y][x]
                if c is not None and 0 <= sx + x < layout.SHEET_W and 0 <= sy + y < layout.SHEET_H:
                    sheet.rows[sy + y][sx + x] = c
                    mask.rows[sy + y][sx + x] = BLACK
    return sheet, mask, clipped


def write_table(path, table):
    lines = ["// Generated by tools/sprites; do not edit.",
             "#include \"world/sprite_atlas.h\"",
             "",
             "// width, height, sheetX, sheetY of every frame of IDB_ZUROVAZE.",
             "const SpriteFrame kSpriteFrames[kSpriteFrameCount] = {"]
    for f in range(1180):
        w, h, x, y = table[f]
        d = layout.describe(f)
        lines.append("    {%d, %d, %d, %d}, // %d %s" % (w, h, x, y, f, " ".join(str(v) for v in d)))
    lines.append("};")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def render_all(jobs=8):
    with Pool(jobs) as pool:
        pics = pool.map(_draw_frame, range(1179), chunksize=8)
    return dict(enumerate(pics))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    root = os.path.abspath(root)
    pics = render_all()
    table, used = build_table(pics)
    bad = check_table(table)
    print("rows used per block:", used)
    for b in bad:
        print("MISMATCH", b)
    sheet, mask, clipped = compose(table, pics)
    for f, n in sorted(clipped.items()):
        print("clipped: frame %d %s loses %d pixels" % (f, layout.describe(f), n))
    bitmaps = os.path.join(root, "resources", "bitmaps")
    os.makedirs(bitmaps, exist_ok=True)
    write_bmp(os.path.join(bitmaps, "IDB_ZUROVAZE.bmp"), sheet)
    write_bmp(os.path.join(bitmaps, "IDB_ZUROVAZEMASK.bmp"), mask)
    write_bmp(os.path.join(bitmaps, "IDB_PLINTH2.bmp"), pictures.plinth())
    write_bmp(os.path.join(bitmaps, "157.bmp"), pictures.banner(pics))
    write_bmp(os.path.join(bitmaps, "146.bmp"), pictures.side_picture(pics))
    write_table(os.path.join(root, "world", "sprite_frames.cpp"), table)
    if bad or clipped:
        sys.exit(1)


if __name__ == "__main__":
    main()
