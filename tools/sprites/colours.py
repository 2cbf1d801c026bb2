"""Colours of the art, picked from the saver's 6 x 6 x 6 palette cube so that the sprites
keep their look on an 8-bit display."""
from render3d import Material, Flat

LEVELS = (0, 51, 103, 155, 207, 255)


def C(r, g, b):
    """The cube colour with level indices r, g, b (0-5)."""
    return (LEVELS[r], LEVELS[g], LEVELS[b])


def palette():
    """The saver's 256 entries: the cube with its reserved entries replaced."""
    pal = []
    for i in range(216):
        pal.append((LEVELS[(i // 6) % 6], LEVELS[i // 36], LEVELS[i % 6]))
    pal += [(0, 0, 0)] * 40
    for i in list(range(2, 12)) + [0]:
        pal[i] = (0, 0, 0)
    pal[1] = pal[12] = (255, 255, 255)
    for i in range(216, 246):
        pal[i] = (0, 0, 0)
    for i in range(246, 254):
        pal[i] = (99, 255, 99)
    pal[254] = (99, 255, 71)
    pal[255] = (0, 0, 0)
    return pal


PALETTE_SET = set(palette())

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GLOW_GREEN = (99, 255, 99)  # the palette's reserved glow entries

# Outlines follow the hue of the area they close, at a level that still stands out from
# a dark terminal background (nothing near black but the eyes), and hair, legs and shoes
# are lit mid tones, so a figure reads on dark desktops as well as on white windows.
SKIN = Material(C(2, 1, 0), C(3, 2, 1), C(4, 3, 2), C(5, 4, 3))
HAIR = Material(C(2, 0, 0), C(2, 1, 0), C(2, 1, 0), C(3, 2, 1), thresholds=(0.2, 0.8))
HAIR_DARK = Material(C(2, 0, 1), C(2, 1, 1), C(2, 1, 1), C(3, 2, 2), thresholds=(0.2, 0.8))
SHOES = Material(C(2, 0, 0), C(2, 1, 0), C(3, 2, 1), C(4, 3, 2))
BELT = Material(C(2, 0, 0), C(2, 1, 0), C(3, 1, 0), C(4, 2, 1))
EYE = BLACK

# Clothes by tribe: 0 undyed wool, 1 blue, 2 red, 3 yellow, 4 green.
TUNIC = {
    0: Material(C(2, 1, 0), C(2, 2, 1), C(3, 3, 2), C(4, 4, 3)),
    1: Material(C(0, 0, 2), C(0, 1, 3), C(0, 2, 5), C(2, 3, 5)),
    2: Material(C(2, 0, 1), C(3, 0, 0), C(4, 0, 0), C(5, 2, 2)),
    3: Material(C(2, 1, 0), C(4, 3, 0), C(5, 4, 0), C(5, 5, 2)),
    4: Material(C(0, 2, 0), C(0, 3, 0), C(0, 4, 1), C(2, 5, 1)),
}
# Leggings: brown for the unaligned, a light stone grey for tribe members, outlined in
# the tunic's hue.
TROUSERS = {0: Material(C(2, 1, 0), C(3, 2, 1), C(4, 3, 1), C(4, 3, 2))}
for _t in (1, 2, 3, 4):
    TROUSERS[_t] = Material(TUNIC[_t].outline, C(2, 2, 2), C(3, 3, 3), C(4, 4, 4), thresholds=(0.4, 0.85))
# Light accents (head bands, feathers, staff jewels).
ACCENT = {
    0: Material(C(2, 1, 0), C(3, 2, 1), C(4, 3, 2), C(5, 4, 3)),
    1: Material(C(0, 0, 2), C(0, 2, 5), C(2, 3, 5), C(4, 5, 5)),
    2: Material(C(2, 0, 1), C(4, 0, 0), C(5, 2, 2), C(5, 4, 4)),
    3: Material(C(2, 1, 0), C(5, 4, 0), C(5, 5, 2), C(5, 5, 4)),
    4: Material(C(0, 2, 0), C(0, 3, 1), C(2, 4, 1), C(4, 5, 3)),
}
WOOD = Material(C(2, 0, 0), C(2, 1, 0), C(3, 2, 1), C(4, 3, 2))
METAL = Material(C(1, 1, 2), C(2, 2, 2), C(3, 3, 3), C(4, 4, 4))
CLAY = Material(C(2, 0, 0), C(2, 1, 0), C(3, 1, 0), C(4, 2, 1))
POT_MOUTH = Material(C(2, 0, 0), C(2, 0, 0), C(2, 1, 0), C(2, 1, 0))
FEATHER_TIP = Material(C(2, 2, 3), C(4, 4, 4), C(5, 5, 5), C(5, 5, 5))
# The spirit: pale blue-cyan rather than white, so it stays ghostly over white windows.
GHOST = Material(C(1, 2, 4), C(2, 3, 5), C(3, 4, 5), C(3, 5, 5), thresholds=(0.2, 0.75))
GHOST_EDGE = C(2, 3, 4)
GHOST_EYE = C(1, 2, 3)
FLAME = [C(5, 5, 4), C(5, 5, 2), C(5, 4, 0), C(5, 3, 0), C(5, 2, 0), C(4, 1, 0), C(3, 0, 0)]
FLAME_MAT = Material(C(4, 1, 0), C(5, 2, 0), C(5, 4, 0), C(5, 5, 2), thresholds=(0.2, 0.6))
GLOW_MAT = Material(C(3, 5, 3), C(4, 5, 4), C(5, 5, 5), C(5, 5, 5))
