"""A tiny depth-buffered renderer for pixel-art figures.

Figures are built from capsules (segments with a radius at each end) and spheres in a
world where X runs right, D runs down the screen (toward the viewer) and Z up. The camera
looks from slightly above: a point appears at screen (X, G - Z cos t + D sin t). Each
pixel keeps the nearest surface, its material and a light value; materials turn the
light into one of three shades, and a dark outline is drawn around the silhouette and
along depth steps, which is what keeps 2-pixel limbs readable at 1x.
"""
import math

from pixels import Image

TILT = math.radians(28)
COS_T = math.cos(TILT)
SIN_T = math.sin(TILT)
# Light from the upper left and in front, in screen terms (x right, y down, toward camera).
_L = (-0.5, -0.62, 0.6)
_LN = math.sqrt(sum(c * c for c in _L))
LIGHT = tuple(c / _LN for c in _L)


class Material:
    """Outline colour and three shades (dark, mid, light)."""

    def __init__(self, outline, dark, mid, light, thresholds=(0.28, 0.72)):
        self.outline = outline
        self.shades = (dark, mid, light)
        self.thresholds = thresholds

    def shade(self, light):
        lo, hi = self.thresholds
        if light < lo:
            return self.shades[0]
        if light < hi:
            return self.shades[1]
        return self.shades[2]


class Flat(Material):
    """A material of one colour (glows, eyes): no shading, optional own outline."""

    def __init__(self, colour, outline=None):
        super().__init__(outline if outline else colour, colour, colour, colour)


def project(p, ground):
    x, d, z = p
    return x, ground - z * COS_T + d * SIN_T, d * COS_T + z * SIN_T


def screen_to_world(n):
    """A screen-space direction (x, y down, toward camera) as a world direction (X, D, Z)."""
    nx, ny, nc = n
    return (nx, ny * SIN_T + nc * COS_T, -ny * COS_T + nc * SIN_T)


class Canvas:
    """A square work area with the figure's anchor at its centre."""

    def __init__(self, size=96, ground=0.0):
        self.size = size
        self.half = size // 2
        self.ground = ground
        self.depth = [[-1e9] * size for _ in range(size)]
        self.mat = [[None] * size for _ in range(size)]
        self.light = [[0.0] * size for _ in range(size)]
        self.group = [[0] * size for _ in range(size)]
        self.override = {}
        self.zoom = 1.0  # the whole figure enlarged by this (portraits); 1 on the sheet

    def _plot(self, i, j, depth, mat, light, group):
        x, y = i + self.half, j + self.half
        if 0 <= x < self.size and 0 <= y < self.size and depth > self.depth[y][x]:
            self.depth[y][x] = depth
            self.mat[y][x] = mat
            self.light[y][x] = light
            self.group[y][x] = group
            self.override.pop((x, y), None)

    def capsule(self, p0, p1, r0, r1, mat, group=0, shader=None):
        k = self.zoom
        r0, r1 = r0 * k, r1 * k
        x0, y0, z0 = (c * k for c in project(p0, self.ground))
        x1, y1, z1 = (c * k for c in project(p1, self.ground))
        rmax = max(r0, r1)
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy
        for j in range(int(math.floor(min(y0, y1) - rmax)) - 1, int(math.ceil(max(y0, y1) + rmax)) + 2):
            for i in range(int(math.floor(min(x0, x1) - rmax)) - 1, int(math.ceil(max(x0, x1) + rmax)) + 2):
                t = 0.0 if ll == 0 else max(0.0, min(1.0, ((i - x0) * dx + (j - y0) * dy) / ll))
                cx, cy = x0 + dx * t, y0 + dy * t
                r = r0 + (r1 - r0) * t
                ox, oy = i - cx, j - cy
                dd = ox * ox + oy * oy
                if dd > r * r + 0.02:
                    continue
                bulge = math.sqrt(max(0.0, r * r - dd))
                n = (ox / r, oy / r, bulge / r) if r > 0 else (0.0, 0.0, 1.0)
                light = n[0] * LIGHT[0] + n[1] * LIGHT[1] + n[2] * LIGHT[2]
                m = mat
                if shader is not None:
                    m, light = shader(n, t, light)
                    if m is None:
                        continue
                self._plot(i, j, z0 + (z1 - z0) * t + bulge, m, light, group)

    def sphere(self, c, r, mat, group=0, shader=None):
        self.capsule(c, c, r, r, mat, group, shader)

    def dot(self, p, colour, min_depth_gap=-0.6):
        """A single pixel (an eye, a button) on the surface at world point p, if not hidden;
        a zoomed figure gets a correspondingly bigger block."""
        x, y, z = (c * self.zoom for c in project(p, self.ground))
        n = max(1, int(round(self.zoom)))
        for dy in range(n):
            for dx in range(n):
                i, j = int(round(x - (n - 1) / 2.0)) + dx, int(round(y - (n - 1) / 2.0)) + dy
                xi, yj = i + self.half, j + self.half
                if 0 <= xi < self.size and 0 <= yj < self.size and self.mat[yj][xi] is not None:
                    if z + min_depth_gap * self.zoom - 1.5 * self.zoom <= self.depth[yj][xi] <= z + 1.2 * self.zoom:
                        self.override[(xi, yj)] = colour

    def to_image(self, outline=True, edge_gap=2.2, inner=True):
        """Shaded pixels with an outline just outside the silhouette and dark seams along depth steps."""
        s = self.size
        img = Image(s, s)
        for y in range(s):
            for x in range(s):
                m = self.mat[y][x]
                if m is not None:
                    img.rows[y][x] = self.override.get((x, y)) or m.shade(self.light[y][x])
        if inner:
            seams = []
            for y in range(s):
                for x in range(s):
                    m = self.mat[y][x]
                    if m is None:
                        continue
                    d = self.depth[y][x]
                    g = self.group[y][x]
                    for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                        if 0 <= nx < s and 0 <= ny < s and self.mat[ny][nx] is not None:
                            if self.depth[ny][nx] > d + edge_gap and self.group[ny][nx] != g:
                                seams.append((x, y, m))
                                break
            for x, y, m in seams:
                if (x, y) not in self.override:
                    img.rows[y][x] = m.outline
        if outline:
            add = []
            for y in range(s):
                for x in range(s):
                    if self.mat[y][x] is not None:
                        continue
                    best = None
                    for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                        if 0 <= nx < s and 0 <= ny < s and self.mat[ny][nx] is not None:
                            if best is None or self.depth[ny][nx] > self.depth[best[1]][best[0]]:
                                best = (nx, ny)
                    if best is not None:
                        add.append((x, y, self.mat[best[1]][best[0]].outline))
            for x, y, c in add:
                img.rows[y][x] = c
        return img


def crop(img, width, height, anchor_x, anchor_y):
    """Cuts a width x height frame whose centre (width/2, height/2) is the canvas point (anchor_x, anchor_y)."""
    out = Image(width, height)
    left = anchor_x - width // 2
    top = anchor_y - height // 2
    for y in range(height):
        for x in range(width):
            out.rows[y][x] = img.get(left + x, top + y)
    return out


def extent(img, anchor_x, anchor_y):
    """How far the picture reaches from the anchor: (left, right, up, down), inclusive."""
    xs, ys = [], []
    for y in range(img.height):
        for x in range(img.width):
            if img.rows[y][x] is not None:
                xs.append(x)
                ys.append(y)
    if not xs:
        return 0, 0, 0, 0
    return anchor_x - min(xs), max(xs) - anchor_x, anchor_y - min(ys), max(ys) - anchor_y
