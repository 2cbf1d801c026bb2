"""The Windows pictures: the program icon (resources/vandrel.ico) and the installer's
welcome and finish side picture (installer/welcome.bmp).

The icon is a round night-sky badge with a blue Shaman raising its glowing staff. The
256 and 48 pixel images show the saver's own figure, rendered at that size; 32, 24 and 16
pixels would blur it, so they show a bold silhouette of the same Shaman, drawn for the
grid: robe, head, three feathers, the staff and its jewel.
"""
import math
import random
import struct

import art
import colours as K
import pictures
from figure import Build, render_figure
from pixels import Image, png_bytes

ICON_SIZES = (16, 24, 32, 48, 256)
SIDE_W, SIDE_H = 164, 314  # NSIS Modern UI's welcome and finish picture

SKY_TOP = (16, 20, 58)
SKY_BOTTOM = (38, 52, 104)
RIM = K.C(4, 3, 0)
RIM_DARK = K.C(2, 1, 0)
GLOW = (170, 255, 170)


def _mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


# ---- the badge behind the figure ----------------------------------------------------

def _badge(size):
    """RGBA rows: a disc of night sky with a gold rim, edges smoothed by 4 x 4 samples."""
    rim = max(1.0, size / 22.0)
    radius = size / 2.0 - 0.25
    rng = random.Random(size)
    stars = set()
    if size >= 48:
        for _ in range(size // 6):
            stars.add((rng.randrange(size), rng.randrange(size // 2)))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            inside = edge = 0
            for sy in range(4):
                for sx in range(4):
                    d = math.hypot(x + (sx + 0.5) / 4 - size / 2.0, y + (sy + 0.5) / 4 - size / 2.0)
                    if d <= radius:
                        inside += 1
                        if d > radius - rim:
                            edge += 1
            if inside == 0:
                row.append((0, 0, 0, 0))
                continue
            colour = _mix(SKY_TOP, SKY_BOTTOM, y / size)
            if (x, y) in stars:
                colour = (207, 207, 255)
            if edge:
                colour = _mix(colour, RIM, edge / inside)
            row.append(colour + (int(round(255 * inside / 16.0)),))
        rows.append(row)
    return rows


def _glow(rows, cx, cy, r, strength=0.8):
    """Lightens the badge round (cx, cy), the jewel's light falling on the sky."""
    for y in range(len(rows)):
        for x in range(len(rows)):
            c = rows[y][x]
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
            if c[3] and d < 1.0:
                rows[y][x] = _mix(c[:3], GLOW, strength * (1.0 - d) ** 2) + (c[3],)


def _over(rows, img, x0, y0):
    """Lays the opaque pixels of img on the RGBA rows."""
    for y in range(img.height):
        for x in range(img.width):
            c = img.rows[y][x]
            if c is not None and 0 <= y + y0 < len(rows) and 0 <= x + x0 < len(rows):
                rows[y + y0][x + x0] = c + (255,)


def _bounds(img):
    pts = [(x, y) for y in range(img.height) for x in range(img.width) if img.rows[y][x] is not None]
    return (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))


# ---- the rendered Shaman (256 and 48 px) --------------------------------------------

CAST = 1  # the cast step with the staff raised high


def _rendered(size, zoom):
    rows = _badge(size)
    cv = render_figure(Build(1, "shaman"), -20, art.cast_pose(CAST), art.GROUND_SHAMAN, size=size, zoom=zoom)
    fig = cv.to_image()
    x0, y0, x1, y1 = _bounds(fig)
    # Centred across, the feet a little above the badge's bottom.
    dx = (size - (x1 + x0 + 1)) // 2
    dy = int(size * 0.9) - y1 - 1
    jewel = _brightest(fig)
    _glow(rows, jewel[0] + dx + 0.5, jewel[1] + dy + 0.5, size * 0.33)
    _over(rows, fig, dx, dy)
    return rows


def _brightest(img):
    """The jewel: the middle of the figure's light green pixels (the staff's glow)."""
    pts = [(x, y) for y in range(img.height) for x in range(img.width)
           if img.rows[y][x] is not None and img.rows[y][x][1] >= 200
           and img.rows[y][x][1] - max(img.rows[y][x][0], img.rows[y][x][2]) >= 40]
    return (sum(p[0] for p in pts) // len(pts), sum(p[1] for p in pts) // len(pts))


# ---- the silhouette (32, 24, 16 px) ---------------------------------------------------

# Drawn on a 32-unit square, y down; each size scales it and fills pixel centres.
ROBE = [(12.5, 13.0), (19.5, 13.0), (21.5, 25.5), (10.5, 25.5)]
HEAD = (16.0, 10.0, 3.6)
STAFF = ((8.6, 6.0), (8.6, 27.0))
JEWEL = (8.6, 5.2, 2.6)
ARM = ((12.5, 14.5), (8.6, 11.0))
FEATHERS = [((14.4, 7.0), (11.0, 1.6)), ((16.0, 6.6), (16.0, 0.8)), ((17.6, 7.0), (21.0, 1.6))]
EYES = [(14.6, 10.6), (17.4, 10.6)]
HAIR_C = K.C(3, 2, 1)
LEGS = [(13.6, 25.5, 14.8, 28.0), (17.2, 25.5, 18.4, 28.0)]
SKIN = K.C(4, 3, 2)
ROBE_C = K.C(0, 2, 5)
ROBE_LIGHT = K.C(2, 3, 5)
BAND = K.C(4, 5, 5)
WOOD = K.C(3, 2, 1)
LEGS_C = K.C(3, 3, 3)
OUTLINE = K.C(0, 0, 2)


def _inside_polygon(px, py, poly):
    hit = False
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def _near_segment(px, py, a, b, half):
    (x0, y0), (x1, y1) = a, b
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - x0 - dx * t, py - y0 - dy * t) <= half


def _silhouette_colour(u, v, line):
    """What the silhouette holds at unit point (u, v); line is half a pixel-wide stroke."""
    hx, hy, hr = HEAD
    jx, jy, jr = JEWEL
    if math.hypot(u - jx, v - jy) <= jr:
        return GLOW
    if abs(v - (hy - 1.2)) <= max(0.9, line) and math.hypot(u - hx, v - hy) <= hr:
        return BAND
    if math.hypot(u - hx, v - hy) <= hr:
        if v < hy - 1.2:
            return HAIR_C
        if line < 0.6 and any(abs(u - ex) < line * 1.5 and abs(v - ey) < line * 1.5 for ex, ey in EYES):
            return K.BLACK
        return SKIN
    if any(_near_segment(u, v, a, b, max(0.7, line)) for a, b in FEATHERS):
        return (255, 255, 255)
    if _near_segment(u, v, ARM[0], ARM[1], max(1.1, line * 1.4)):
        return ROBE_LIGHT
    if _near_segment(u, v, STAFF[0], STAFF[1], max(0.8, line)):
        return WOOD
    if _inside_polygon(u, v, ROBE):
        return ROBE_LIGHT if u < 15.0 else ROBE_C
    if any(x0 <= u <= x1 and y0 <= v <= y1 for x0, y0, x1, y1 in LEGS):
        return LEGS_C
    return None


def _silhouette(size):
    rows = _badge(size)
    unit = 32.0 / size
    fig = Image(size, size)
    for y in range(size):
        for x in range(size):
            fig.rows[y][x] = _silhouette_colour((x + 0.5) * unit, (y + 0.5) * unit, unit * 0.5)
    # A one-pixel dark outline round the figure, so it stands off the sky.
    ring = Image(size, size)
    for y in range(size):
        for x in range(size):
            if fig.rows[y][x] is None and any(fig.get(x + dx, y + dy) not in (None, GLOW)
                                             for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                ring.rows[y][x] = OUTLINE
    _glow(rows, JEWEL[0] / unit, JEWEL[1] / unit, size * 0.4)
    _over(rows, ring, 0, 0)
    _over(rows, fig, 0, 0)
    return rows


def icon_images():
    """{size: RGBA rows} for every size of the icon."""
    out = {}
    for size in ICON_SIZES:
        if size == 256:
            out[size] = _rendered(size, 6.6)
        elif size == 48:
            out[size] = _rendered(size, 1.12)
        else:
            out[size] = _silhouette(size)
    return out


# ---- the .ico file ------------------------------------------------------------------

def _dib(rows):
    """An icon image as a 32-bit BGRA DIB: the header's height counts the colour rows and
    the AND mask's; both run bottom-up, mask rows padded to four bytes."""
    size = len(rows)
    mask_stride = ((size + 31) // 32) * 4
    colour = bytearray()
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        bits = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(rows[y]):
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def ico_bytes(images):
    """An .ico holding every image, smallest first; the 256 px one PNG-compressed."""
    sizes = sorted(images)
    blobs = [png_bytes(images[s], alpha=True) if s == 256 else _dib(images[s]) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, blob in zip(sizes, blobs):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blobs)


# ---- the installer's side picture ------------------------------------------------------

def _figure(build, heading, pose, ground, zoom):
    cv = render_figure(build, heading, pose, ground, size=int(40 * zoom) + 8, zoom=zoom)
    img = cv.to_image()
    return img, _bounds(img)


def _offset(fig, cx, feet):
    """Where a figure's top-left goes to stand centred across at cx on row feet."""
    _, (x0, _, x1, y1) = fig
    return cx - (x0 + x1) // 2, feet - y1


def _place(dst, fig, cx, feet):
    dst.blit(fig[0], *_offset(fig, cx, feet))


def side_picture():
    """164 x 314: a Shaman under the night sky, its staff alight, three villagers coming
    over the hill and the trail of footprints they left."""
    w, h = SIDE_W, SIDE_H
    img = Image(w, h)
    rng = random.Random(314)
    horizon = 206
    for y in range(h):
        for x in range(w):
            img.rows[y][x] = _mix(SKY_TOP, SKY_BOTTOM, y / horizon) if y < horizon else (0, 0, 0)
    for _ in range(70):
        x, y = rng.randrange(w), rng.randrange(horizon - 30)
        img.rows[y][x] = (207, 207, 255) if rng.random() < 0.4 else (130, 140, 200)
    # The moon, a thin crescent.
    for y in range(20, 50):
        for x in range(110, 150):
            if math.hypot(x - 128, y - 34) <= 11 and math.hypot(x - 133, y - 31) > 10:
                img.rows[y][x] = (235, 235, 200)
    # The ground: a dark hill, lit from the left by the staff.
    for y in range(h):
        for x in range(w):
            ridge = horizon - 14 * math.sin(math.pi * x / w) - 6
            if y >= ridge:
                v = 46 + ((x * 5 + y * 3) % 7) - min(20, int(y - ridge) // 6)
                img.rows[y][x] = (v, v - 2, v - 12)
    # Footprints winding up from the bottom edge to where the villagers walk.
    for k in range(44):
        t = k / 43.0
        x = 110 + 30 * math.sin(t * 5.0) - 40 * t + (3 if k % 2 else -3)
        y = h - 6 - t * 84
        for dx in range(3):
            for dy in range(2):
                c = img.get(int(x) + dx, int(y) + dy)
                if c:
                    img.put(int(x) + dx, int(y) + dy, tuple(v * 3 // 5 for v in c))
    # The jewel's light on the sky and the ground.
    shaman = _figure(Build(1, "shaman"), -25, art.cast_pose(CAST), art.GROUND_SHAMAN, 3.0)
    dx, dy = _offset(shaman, 66, 246)
    jx, jy = _brightest(shaman[0])
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - jx - dx) / 80.0, (y - jy - dy) / 80.0)
            if d < 1.0:
                img.rows[y][x] = _mix(img.rows[y][x], GLOW, 0.4 * (1.0 - d) ** 2)
    _place(img, shaman, 66, 246)
    walk = art.walk_pose
    _place(img, _figure(Build(2), 160, walk(0), art.GROUND_VILLAGER, 1.5), 128, 214)
    _place(img, _figure(Build(3), -150, walk(2), art.GROUND_VILLAGER, 1.5), 146, 236)
    _place(img, _figure(Build(4), 200, walk(1), art.GROUND_VILLAGER, 1.7), 116, 270)
    # The name under the scene, and a gold frame like the dialog's side picture.
    unit = 3
    pictures.draw_title(img, "Vandrel", (w - pictures.text_width("Vandrel", unit)) // 2, h - 34, unit, radius=1.6)
    for x in range(w):
        img.rows[0][x] = img.rows[h - 1][x] = RIM
    for y in range(h):
        img.rows[y][0] = img.rows[y][w - 1] = RIM
    return img
