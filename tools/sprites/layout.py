"""Which picture each of the 1180 frame numbers holds, and where it sits on the sheet.

The frame numbers are the ones the drawers compute: a set starts at its tribe's base and
runs by facing sector s (0 down, clockwise on screen to 7 down-left) and step a. In the
left-facing sectors 5-7 the drawers run the steps backward through the sector's frames,
so the pictures are stored backward there too and every frame shows the step its drawer
means by it.
"""

SHEET_W = 640
SHEET_H = 1277
GAP = 2  # empty columns between neighbouring frames

SHAMAN_BASE = {1: 200, 2: 272, 3: 351, 4: 423}

# Fire thrower throwing, per tribe: the drawer shows 2s + h in sectors 0-4 and 2s + 1 - h
# in sectors 5-7, with h = anim / 2 and anim 0-4. So each sector owns a wind-up (h 0) and
# a fling (h 1), and the last step (h 2) borrows a neighbour's frame.
# Index within the tribe's 23 frames -> sector.
THROW_WINDUP = {0: 0, 2: 1, 4: 2, 6: 3, 8: 4, 11: 5, 13: 6, 15: 7}
THROW_FLING = {1: 0, 3: 1, 5: 2, 7: 3, 9: 4, 10: 5, 12: 6, 14: 7}


def _step(sector, index, steps):
    """The animation step shown at position index of a sector's run."""
    return index if sector <= 4 else steps - 1 - index


def describe(f):
    """The picture of frame f as a tuple (kind, tribe, ...)."""
    if f < 200:
        t, k = divmod(f, 40)
        if k < 32:
            s, i = divmod(k, 4)
            return ("vwalk", t, s, _step(s, i, 4))
        return ("vstand", t, k - 32)
    for t, b in SHAMAN_BASE.items():
        if b <= f < b + 72:
            k = f - b
            if k < 16:
                s, a = divmod(k, 2)
                return ("spause", t, s, a)
            if k < 48:
                s, i = divmod(k - 16, 4)
                return ("swalk", t, s, _step(s, i, 4))
            s, i = divmod(k - 48, 3)
            return ("scast", t, s, _step(s, i, 3))
    if f == 344:  # nobody's: an undyed Shaman at rest
        return ("spause", 0, 0, 0)
    if 345 <= f <= 350:
        return ("glow", 0, f - 345)
    if 495 <= f <= 622:
        t, k = divmod(f - 495, 32)
        s, i = divmod(k, 4)
        return ("vgesture", t + 1, s, _step(s, i, 4))
    if 623 <= f <= 654:
        t, s = divmod(f - 623, 8)
        return ("vknock", t + 1, s)
    if 655 <= f <= 718:
        t, k = divmod(f - 655, 16)
        s, i = divmod(k, 2)
        return ("vpunch", t + 1, s, _step(s, i, 2))
    if 719 <= f <= 818:
        t, k = divmod(f - 719, 25)
        if k == 24:
            return ("spirit", t + 1)
        s, i = divmod(k, 3)
        return ("vdie", t + 1, s, _step(s, i, 3))
    for first, tribe in ((819, 1), (836, 2), (842, 3), (848, 4)):
        if first <= f < first + 6:
            return ("spark", tribe, f - first)
    if f == 834:
        return ("groundfire", 0)
    if f == 835:  # nobody's: a faint twinkle
        return ("sparkle", 0, 6)
    if 825 <= f <= 833:
        return ("sparkle", 0, f - 825)
    if f == 854:
        return ("fireball", 0)
    if 855 <= f <= 860:
        return ("trail", 0, f - 854)
    if 861 <= f <= 869:
        return ("sparkle", 1, f - 861)
    if 870 <= f <= 878:
        return ("sparkle", 2, f - 870)
    if 879 <= f <= 888:
        return ("sparkle", 3, f - 879)
    if 889 <= f <= 892:  # nobody's: loose embers
        return ("ember", 0, f - 889)
    if 893 <= f <= 896:
        return ("flame", 0, f - 893)
    if 897 <= f <= 1056:
        t, k = divmod(f - 897, 40)
        if k < 32:
            s, i = divmod(k, 4)
            return ("fwalk", t + 1, s, _step(s, i, 4))
        return ("fstand", t + 1, k - 32)
    if 1146 <= f <= 1148:  # an unaligned path walker waving
        return ("vwave", 0, f - 1146)
    if 1057 <= f <= 1145:
        t, k = divmod(f - 1057, 23)
        if k in THROW_WINDUP:
            return ("fthrow", t + 1, THROW_WINDUP[k], 0)
        if k in THROW_FLING:
            return ("fthrow", t + 1, THROW_FLING[k], 1)
        return ("fthrow", t + 1, k - 16, 2)  # follow-through, nobody's
    if 1149 <= f <= 1160:
        t, a = divmod(f - 1149, 3)
        return ("vwave", t + 1, a)
    if 1161 <= f <= 1172:  # nobody's: path walkers cheering with both arms
        t, a = divmod(f - 1161, 3)
        return ("vcheer", t + 1, a)
    if 1173 <= f <= 1178:
        return ("burst", 0, f - 1173)
    if f == 1179:
        return ("block", 0)
    raise ValueError(f)


# The sheet from top to bottom: (first frame, last frame, left column, row heights).
BLOCKS = [
    (0, 199, 1, [27, 26, 26, 26, 26, 26]),
    (200, 494, 1, [35, 36, 36, 36, 36, 39, 39, 39, 39, 39]),
    (495, 718, 1, [29] * 7),
    (719, 818, 1, [46] * 4),
    (819, 896, 0, [5]),
    (897, 1056, 1, [29] * 5),
    (1057, 1172, 0, [28] * 5),
    (1173, 1178, 1, [29]),
]

# Rows that must come out exactly so: frame -> (width, height, sheetX, sheetY).
FIXED_ROWS = {
    0: (17, 27, 1, 0), 1: (19, 27, 20, 0), 40: (17, 26, 105, 28), 200: (21, 35, 1, 163),
    345: (12, 36, 420, 310), 719: (23, 46, 1, 757), 819: (4, 5, 0, 945), 897: (21, 29, 1, 951),
    1057: (18, 28, 0, 1101), 1173: (26, 29, 1, 1246), 1179: (310, 140, 2, 1276),
}


def pack(widths, pads=None):
    """Places frames 0-1178 row by row; returns {frame: (w, h, x, y)} and the rows used per block."""
    table = {}
    y = 0
    used = []
    for first, last, x0, heights in BLOCKS:
        row = 0
        x = x0
        for f in range(first, last + 1):
            w = widths[f]
            if x + w > SHEET_W:
                row += 1
                x = x0
                if row >= len(heights):
                    raise RuntimeError("block %d-%d needs more rows than %d" % (first, last, len(heights)))
            ry = y + sum(h + 1 for h in heights[:row])
            table[f] = (w, heights[row], x, ry)
            x += w + GAP
        used.append(row + 1)
        y += sum(h + 1 for h in heights[:row + 1])
    table[1179] = FIXED_ROWS[1179]
    return table, used


# The named animation runs the scene draws from: (name, kind, tribes or colours, frames
# per facing sector or None). Each run is the frames of one kind and tribe that follow
# its first one; the frame table's header names its first frame and its length. The
# sparkles' runs are by colour 0-3, the others by tribe (0: unaligned).
RUNS = [
    ("VillagerWalk", "vwalk", [0, 1, 2, 3, 4], 4),
    ("VillagerStand", "vstand", [0, 1, 2, 3, 4], 1),
    ("VillagerGesture", "vgesture", [1, 2, 3, 4], 4),
    ("KnockedBack", "vknock", [1, 2, 3, 4], 1),
    ("VillagerPunch", "vpunch", [1, 2, 3, 4], 2),
    ("Dying", "vdie", [1, 2, 3, 4], 3),
    ("Spirit", "spirit", [1, 2, 3, 4], None),
    ("VillagerWave", "vwave", [0, 1, 2, 3, 4], None),
    ("ShamanPause", "spause", [1, 2, 3, 4], 2),
    ("ShamanWalk", "swalk", [1, 2, 3, 4], 4),
    ("ShamanCast", "scast", [1, 2, 3, 4], 3),
    ("ThrowerWalk", "fwalk", [1, 2, 3, 4], 4),
    ("ThrowerStand", "fstand", [1, 2, 3, 4], 1),
    ("ThrowerThrow", "fthrow", [1, 2, 3, 4], 2),
    ("Glow", "glow", [0], None),
    ("Spark", "spark", [1, 2, 3, 4], None),
    ("Sparkle", "sparkle", [0, 1, 2, 3], None),
    ("Fireball", "fireball", [0], None),
    ("FireTrail", "trail", [0], None),
    ("Flame", "flame", [0], None),
    ("GroundFire", "groundfire", [0], None),
    ("Burst", "burst", [0], None),
]


def run_extent(kind, tribe, frames=1180):
    """The first frame of kind and tribe and how many frames of it follow in a row."""
    first = next(f for f in range(frames - 1) if describe(f)[:2] == (kind, tribe))
    count = 1
    while first + count < frames - 1 and describe(first + count)[:2] == (kind, tribe):
        count += 1
    return first, count
