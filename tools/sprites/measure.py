#!/usr/bin/env python3
"""How well the shipped figures stand out on common desktops.

For every kind of figure it prints the share of its opaque pixels that lie within RGB
distance 60 of a dark terminal background (24, 26, 30) and of window white
(245, 245, 245): pixels that close to the backdrop vanish into it. It reads the shipped
sheet, mask and frame table, so it measures what the saver draws.

    python3 tools/sprites/measure.py [--limit 15]

With --limit it exits 1 when villagers, fire throwers or Shamans have more than that
percentage near the dark background, or spirits more than that near white.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import layout  # noqa: E402
from contact_sheet import ROOT, read_committed_art  # noqa: E402

DARK = (24, 26, 30)
WHITE = (245, 245, 245)
RADIUS = 60

KINDS = {
    "villagers": ("vwalk", "vstand", "vgesture", "vknock", "vpunch", "vdie", "vwave", "vcheer"),
    "fire throwers": ("fwalk", "fstand", "fthrow"),
    "Shamans": ("spause", "swalk", "scast"),
    "spirits": ("spirit",),
}


def near(c, ref):
    return sum((a - b) * (a - b) for a, b in zip(c, ref)) <= RADIUS * RADIUS


def measure(sheet, mask, table):
    """{kind: (opaque pixels, near dark, near white)}."""
    out = {k: [0, 0, 0] for k in KINDS}
    kind_of = {d: k for k, ds in KINDS.items() for d in ds}
    for f in range(1179):
        k = kind_of.get(layout.describe(f)[0])
        if k is None:
            continue
        w, h, sx, sy = table[f]
        for y in range(sy, sy + h):
            for x in range(sx, sx + w):
                if mask.rows[y][x] != (0, 0, 0):
                    continue
                c = sheet.rows[y][x]
                out[k][0] += 1
                out[k][1] += near(c, DARK)
                out[k][2] += near(c, WHITE)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--limit", type=float, default=None)
    args = ap.parse_args()
    sheet, mask, table = read_committed_art()
    res = measure(sheet, mask, table)
    print("%-14s %8s %12s %12s" % ("kind", "pixels", "near dark", "near white"))
    bad = False
    for k, (n, dark, white) in res.items():
        pd, pw = 100.0 * dark / n, 100.0 * white / n
        print("%-14s %8d %11.1f%% %11.1f%%" % (k, n, pd, pw))
        worst = pw if k == "spirits" else pd
        if args.limit is not None and worst > args.limit:
            bad = True
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
