"""Pixel images and the two file formats the art tools write: 24-bit BMP and PNG.

Standard library only, so the generator runs on any machine with Python 3.
"""
import struct
import zlib


class Image:
    """A width x height grid of (r, g, b) tuples, or None for an empty (transparent) pixel."""

    def __init__(self, width, height, fill=None):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            return self.rows[y][x]
        return None

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def blit(self, other, x0, y0, scale=1):
        """Copies the non-empty pixels of other with its top-left at (x0, y0)."""
        for y in range(other.height):
            row = other.rows[y]
            for x in range(other.width):
                c = row[x]
                if c is None:
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        self.put(x0 + x * scale + dx, y0 + y * scale + dy, c)

    def fill_rect(self, x0, y0, w, h, colour):
        for y in range(max(0, y0), min(self.height, y0 + h)):
            for x in range(max(0, x0), min(self.width, x0 + w)):
                self.rows[y][x] = colour

    def solid(self, background=(0, 0, 0)):
        """The same picture with empty pixels replaced by the background colour."""
        out = Image(self.width, self.height)
        out.rows = [[c if c is not None else background for c in row] for row in self.rows]
        return out


def write_bmp(path, image):
    """Writes a 24-bit uncompressed Windows bitmap, BITMAPINFOHEADER, rows bottom-up."""
    w, h = image.width, image.height
    stride = (w * 3 + 3) & ~3
    pad = b"\0" * (stride - w * 3)
    body = bytearray()
    for y in range(h - 1, -1, -1):
        row = image.rows[y]
        for c in row:
            r, g, b = c if c is not None else (0, 0, 0)
            body += bytes((b, g, r))
        body += pad
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + bytes(body))


def read_bmp(path):
    """Reads the 24-bit bitmaps written above (bottom-up or top-down)."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    w, h = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 24:
        raise ValueError("only 24-bit bitmaps")
    top_down = h < 0
    h = abs(h)
    stride = (w * 3 + 3) & ~3
    img = Image(w, h)
    for y in range(h):
        src = offset + stride * (y if top_down else h - 1 - y)
        row = img.rows[y]
        for x in range(w):
            b, g, r = data[src + 3 * x:src + 3 * x + 3]
            row[x] = (r, g, b)
    return img


def png_bytes(image, background=(0, 0, 0), alpha=False):
    """An 8-bit PNG of an Image (empty pixels take the background colour), or with
    alpha=True of a list of rows of (r, g, b, a) tuples."""
    raw = bytearray()
    rows = image if alpha else image.rows
    for row in rows:
        raw.append(0)
        for c in row:
            raw += bytes(c if c is not None else background)

    def chunk(tag, payload):
        return (struct.pack(">I", len(payload)) + tag + payload
                + struct.pack(">I", zlib.crc32(tag + payload) & 0xFFFFFFFF))

    width, height = (len(rows[0]), len(rows)) if alpha else (image.width, image.height)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    return png


def write_png(path, image, background=(0, 0, 0)):
    """Writes an 8-bit RGB PNG; empty pixels take the background colour."""
    with open(path, "wb") as f:
        f.write(png_bytes(image, background))


# A 3 x 5 font for labels: digits and a few letters, one string of 15 bits per glyph.
_TINY = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001010010010", "8": "111101111101111",
    "9": "111101111001111", "-": "000000111000000", " ": "000000000000000",
}


def draw_tiny_text(image, x, y, text, colour, scale=1):
    for ch in text:
        glyph = _TINY.get(ch, _TINY[" "])
        for i, bit in enumerate(glyph):
            if bit == "1":
                gx, gy = i % 3, i // 3
                image.fill_rect(x + gx * scale, y + gy * scale, scale, scale, colour)
        x += 4 * scale
