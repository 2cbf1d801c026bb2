"""The saver's three other pictures: the stone tile that darkening blends toward, the
dialog banner with the saver's name, and the dialog's side portrait of a Shaman."""
import math
import random

import art
import colours as K
from figure import Build, render_figure
from pixels import Image

TILE_W, TILE_H = 400, 140  # the repeating part of the tile picture


# ---- the tile ---------------------------------------------------------------------

def _lattice_noise(w, h, cell, seed):
    """Smooth value noise that wraps around a w x h torus (cell must divide both)."""
    rng = random.Random(seed)
    gw, gh = w // cell, h // cell
    grid = [[rng.random() for _ in range(gw)] for _ in range(gh)]
    out = [[0.0] * w for _ in range(h)]
    for y in range(h):
        gy, fy = divmod(y, cell)
        ty = fy / cell
        ty = ty * ty * (3 - 2 * ty)
        y0, y1 = gy % gh, (gy + 1) % gh
        for x in range(w):
            gx, fx = divmod(x, cell)
            tx = fx / cell
            tx = tx * tx * (3 - 2 * tx)
            x0, x1 = gx % gw, (gx + 1) % gw
            a = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * tx
            b = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * tx
            out[y][x] = a + (b - a) * ty
    return out


def plinth():
    """Dark flagstones: irregular slabs with worn grout, tiling seamlessly every 400 x 140."""
    rng = random.Random(2)
    w, h = TILE_W, TILE_H
    # Slab centres jittered on a loose grid, distances measured around the torus.
    pts = []
    for gy in range(4):
        for gx in range(8):
            pts.append(((gx + 0.5 + rng.uniform(-0.3, 0.3)) * w / 8,
                        (gy + 0.5 + rng.uniform(-0.3, 0.3)) * h / 4,
                        rng.uniform(-9, 9), rng.uniform(-3, 3)))
    n1 = _lattice_noise(w, h, 20, 11)
    n2 = _lattice_noise(w, h, 5, 12)
    n3 = _lattice_noise(w, h, 2, 13)
    vals = [[None] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            best = second = 1e9
            tone = tint = 0.0
            for px, py, t, u in pts:
                dx = abs(x - px)
                dx = min(dx, w - dx)
                dy = abs(y - py)
                dy = min(dy, h - dy)
                d = math.sqrt(dx * dx + dy * dy * 1.6)
                if d < best:
                    second, best = best, d
                    tone, tint = t, u
                elif d < second:
                    second = d
            edge = second - best
            v = 72 + tone + (n1[y][x] - 0.5) * 22 + (n2[y][x] - 0.5) * 14 + (n3[y][x] - 0.5) * 10
            if edge < 2.2:
                v = 34 + (n2[y][x] - 0.5) * 10
            elif edge < 3.4:
                v -= 14
            elif edge < 4.6 and (x + y) % 3 == 0:
                v += 5
            vals[y][x] = (v, tint)
    # Scale to the wanted mean colour.
    mean = sum(v for row in vals for v, _ in row) / (w * h)
    img = Image(w, 150)
    for y in range(150):
        for x in range(w):
            v, tint = vals[y % h][x]
            v = v * 70.0 / mean
            r = g = v
            b = v * 60.0 / 70.0 + tint
            img.rows[y][x] = tuple(max(0, min(255, int(round(c)))) for c in (r, g, b))
    return img


# ---- lettering --------------------------------------------------------------------

def _ellipse(cx, cy, rx, ry, a0=0.0, a1=360.0, steps=28):
    """Points round an ellipse from angle a0 to a1 (degrees, counter-clockwise on screen)."""
    out = []
    for k in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        out.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return out


# Letters as pen strokes in units: the cap and ascender line at 0, the x-height at 2.5,
# the baseline at 7. (width, [stroke, ...]); a stroke is a list of points.
_BOWL = _ellipse(2.0, 4.75, 2.0, 2.25)
_LETTERS = {
    "V": (6.0, [[(0.0, 0.0), (3.0, 7.0), (6.0, 0.0)]]),
    "a": (4.0, [_BOWL, [(4.0, 2.5), (4.0, 7.0)]]),
    "n": (4.0, [[(0.0, 2.5), (0.0, 7.0)], [(0.0, 4.2), (0.7, 3.0), (2.0, 2.5), (3.3, 3.0), (4.0, 4.2), (4.0, 7.0)]]),
    "d": (4.0, [_BOWL, [(4.0, 0.0), (4.0, 7.0)]]),
    "r": (3.2, [[(0.0, 2.5), (0.0, 7.0)], [(0.0, 4.4), (0.8, 3.1), (2.0, 2.5), (3.2, 2.7)]]),
    "e": (4.0, [[(0.1, 4.7), (4.0, 4.7)] + _ellipse(2.0, 4.75, 2.0, 2.25, 0.0, 305.0)]),
    "l": (1.8, [[(0.4, 0.0), (0.4, 6.0), (0.9, 6.8), (1.8, 7.0)]]),
}
_GAP = 1.6  # units between letters


def _stroke_cells(points, unit, radius):
    """The pixels a round pen of the given radius covers along a polyline."""
    cells = set()
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        x0, y0, x1, y1 = x0 * unit, y0 * unit, x1 * unit, y1 * unit
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
        for k in range(n + 1):
            px, py = x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n
            for y in range(int(py - radius) - 1, int(py + radius) + 2):
                for x in range(int(px - radius) - 1, int(px + radius) + 2):
                    if (x + 0.5 - px) ** 2 + (y + 0.5 - py) ** 2 <= radius * radius:
                        cells.add((x, y))
    return cells


def text_width(text, unit):
    return int(round((sum(_LETTERS[ch][0] for ch in text) + _GAP * (len(text) - 1)) * unit))


def draw_title(img, text, x0, y0, unit, radius=2.7):
    """Gold lettering drawn with a round pen: a one-pixel dark outline, a drop shadow, a
    gradient from pale gold at the top to amber at the bottom and a light upper edge.
    Counters stay open and no dark pixel falls inside a stroke."""
    cells = set()
    x = 0.0
    for ch in text:
        width, strokes = _LETTERS[ch]
        for st in strokes:
            cells |= {(cx + int(round(x * unit)), cy) for cx, cy in _stroke_cells(st, unit, radius)}
        x += width + _GAP
    top = min(cy for _, cy in cells)
    bottom = max(cy for _, cy in cells)
    shadow = {(cx + 2, cy + 3) for cx, cy in cells} - cells
    outline = set()
    for cx, cy in cells | shadow:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                outline.add((cx + dx, cy + dy))
    outline -= cells | shadow
    for cx, cy in outline:
        img.put(x0 + cx, y0 + cy, (0, 0, 0))
    for cx, cy in shadow:
        img.put(x0 + cx, y0 + cy, K.C(2, 1, 0))
    for cx, cy in cells:
        t = (cy - top) / max(1, bottom - top)
        if (cx, cy - 1) not in cells or t < 0.15:
            c = K.C(5, 5, 4)
        elif t < 0.4:
            c = K.C(5, 5, 2)
        elif t < 0.7:
            c = K.C(5, 4, 0)
        else:
            c = K.C(5, 3, 0)
        img.put(x0 + cx, y0 + cy, c)
    return x0 + text_width(text, unit)


# ---- the banner -------------------------------------------------------------------

def _sprite(pics, frame):
    img, ax, ay = pics[frame]
    return img, ax, ay


def _stamp(dst, pics, frame, x, y, scale=1):
    """Draws a sprite picture centred on (x, y) like the saver does, optionally enlarged."""
    img, ax, ay = _sprite(pics, frame)
    dst.blit(img, x - ax * scale, y - ay * scale, scale)


def _desktop(w, h):
    """A little desktop: a teal backdrop, two windows and a row of icons."""
    img = Image(w, h)
    for y in range(h):
        for x in range(w):
            v = (x * 7 + y * 13) % 9 - 4
            img.rows[y][x] = (0 + max(0, v), 92 + v + y // 12, 112 + v + y // 8)
    def window(x0, y0, ww, hh, title):
        img.fill_rect(x0 + 3, y0 + 3, ww, hh, (0, 51, 62))
        img.fill_rect(x0, y0, ww, hh, (192, 192, 192))
        img.fill_rect(x0, y0, ww, 1, (255, 255, 255))
        img.fill_rect(x0, y0, 1, hh, (255, 255, 255))
        img.fill_rect(x0 + ww - 1, y0, 1, hh, (64, 64, 64))
        img.fill_rect(x0, y0 + hh - 1, ww, 1, (64, 64, 64))
        img.fill_rect(x0 + 2, y0 + 2, ww - 4, 9, title)
        img.fill_rect(x0 + ww - 10, y0 + 3, 7, 7, (192, 192, 192))
        img.fill_rect(x0 + 4, y0 + 14, ww - 8, hh - 18, (255, 255, 255))
        for k in range(y0 + 18, y0 + hh - 6, 5):
            img.fill_rect(x0 + 8, k, (ww - 20) * ((k * 37) % 10 + 5) // 15, 2, (150, 150, 150))
    window(228, 58, 138, 80, (0, 0, 128))
    window(18, 70, 110, 64, (128, 128, 128))
    for k in range(3):
        x, y = 378, 10 + k * 22
        img.fill_rect(x, y, 16, 14, (255, 255, 155) if k == 0 else (207, 207, 207))
        img.fill_rect(x + 1, y + 1, 14, 3, (0, 0, 128) if k else (207, 155, 0))
        img.fill_rect(x - 2, y + 16, 20, 3, (255, 255, 255))
    return img


def banner(pics):
    """400 x 150: the name over a little scene of the saver at work on a desktop."""
    w, h = 400, 150
    img = _desktop(w, h)
    # Footprints darkening the picture where people have walked.
    rng = random.Random(157)
    for k in range(70):
        x = 40 + k * 4.6
        y = 128 + math.sin(k * 0.21) * 8 + (2 if k % 2 else -2)
        for dx in range(2):
            for dy in range(2):
                px, py = int(x) + dx, int(y) + dy
                c = img.get(px, py)
                if c:
                    img.put(px, py, tuple(v * 2 // 3 for v in c))
    # The scene, at twice the size so it reads in a dialog: a Shaman casts at an
    # unaligned villager while the tribes go about their business.
    base = 112
    _stamp(img, pics, 80 + 4 * 1 + 2, 36, base, 2)            # red villager walking down and right
    _stamp(img, pics, 559 + 1, 88, base, 2)                   # yellow villager cheering
    _stamp(img, pics, 200 + 48 + 3 * 2 + 1, 150, base - 6, 2)  # blue Shaman casting to the right
    _stamp(img, pics, 345 + 4, 206, base - 2, 2)              # the glowing column of the spell
    _stamp(img, pics, 27, 244, base, 2)                       # an undyed villager walking left
    _stamp(img, pics, 977 + 32 + 6, 300, base, 2)             # yellow fire thrower, standing
    _stamp(img, pics, 1057 + 23 * 3 + 13, 352, base, 2)       # green fire thrower throwing left
    _stamp(img, pics, 1176, 380, base - 14, 1)               # a burst of fire
    for k, (x, y) in enumerate(((182, 70), (232, 84), (196, 134), (176, 100), (226, 62), (240, 124))):
        _stamp(img, pics, 825 + (k % 3), x, y, 1)
        _stamp(img, pics, 861 + (k % 2), x + 9, y + 5, 1)
    # The name.
    unit = 6
    tw = text_width("Vandrel", unit)
    draw_title(img, "Vandrel", (w - tw) // 2, 8, unit)
    return img


# ---- the side picture -------------------------------------------------------------

def side_picture(pics):
    """54 x 89: a Shaman raising its glowing staff under the night sky."""
    w, h = 54, 89
    img = Image(w, h)
    rng = random.Random(146)
    for y in range(h):
        for x in range(w):
            t = y / h
            img.rows[y][x] = (int(10 + 20 * t), int(12 + 30 * t), int(40 + 40 * t))
    for _ in range(26):
        x, y = rng.randrange(w), rng.randrange(h // 2)
        img.rows[y][x] = (207, 207, 255) if rng.random() < 0.5 else (155, 155, 207)
    # Glow behind the figure.
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - 27) / 22.0, (y - 40) / 34.0)
            if d < 1.0:
                r, g, b = img.rows[y][x]
                k = (1.0 - d) ** 2
                img.rows[y][x] = (int(r + (99 - r) * k * 0.5), int(g + (255 - g) * k * 0.45), int(b + (99 - b) * k * 0.3))
    # Ground.
    for y in range(74, h):
        for x in range(w):
            v = 40 + ((x * 5 + y * 3) % 7)
            img.rows[y][x] = (v, v, v - 8)
    # A blue Shaman raising its glowing staff, drawn at twice the sheet's size with fine outlines.
    pose = art.cast_pose(1)
    cv = render_figure(Build(1, "shaman"), -20, pose, art.GROUND_SHAMAN, size=128, zoom=2.0)
    portrait = cv.to_image()
    img.blit(portrait, 27 - cv.half, 44 - cv.half)
    # A frame.
    for x in range(w):
        img.rows[0][x] = img.rows[h - 1][x] = K.C(4, 3, 0)
    for y in range(h):
        img.rows[y][0] = img.rows[y][w - 1] = K.C(4, 3, 0)
    return img
