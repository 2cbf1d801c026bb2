#!/usr/bin/env python3
"""Draws each WAVE file as a min/max waveform strip, one under another, into a PNG.

    python3 tools/sounds/waveform_png.py OUT.png A.wav [B.wav ...]

All strips share one time scale (the longest file), so lengths compare at a glance.
Samples at or above 97 % of full scale are drawn red: a clipping warning.
"""

import struct
import sys
import wave
import zlib

WIDTH, STRIP, GAP = 1400, 64, 4


def read(path):
    with wave.open(path) as w:
        n, sr, width = w.getnframes(), w.getframerate(), w.getsampwidth()
        data = w.readframes(n)
    if width == 1:
        return [(b - 128) / 128.0 for b in data], sr
    return [v / 32768.0 for v in struct.unpack("<%dh" % n, data)], sr


def main():
    out, paths = sys.argv[1], sys.argv[2:]
    sounds = [read(p) for p in paths]
    seconds = max(len(x) / sr for x, sr in sounds)
    rows = []
    for x, sr in sounds:
        strip = [[(20, 20, 28)] * WIDTH for _ in range(STRIP)]
        strip[STRIP // 2] = [(60, 60, 80)] * WIDTH
        for c in range(0, WIDTH, max(1, int(WIDTH / seconds * 0.5))):  # a tick every 0.5 s
            strip[0][c] = strip[1][c] = (200, 200, 200)
        for c in range(WIDTH):
            a = int(c / WIDTH * seconds * sr)
            b = max(a + 1, int((c + 1) / WIDTH * seconds * sr))
            if a >= len(x):
                break
            seg = x[a:b]
            lo, hi = min(seg), max(seg)
            colour = (255, 80, 80) if max(-lo, hi) >= 0.97 else (120, 220, 140)
            for y in range(int((1 - hi) / 2 * (STRIP - 1)), int((1 - lo) / 2 * (STRIP - 1)) + 1):
                strip[y][c] = colour
        rows += strip + [[(0, 0, 0)] * WIDTH for _ in range(GAP)]
    raw = b"".join(b"\x00" + bytes(v for px in r for v in px) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, len(rows), 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
