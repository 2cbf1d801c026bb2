#!/usr/bin/env python3
"""How the shipped sounds carry on small speakers.

Prints, per sound, the loudest 50 ms RMS in the 250 Hz - 7 kHz band (roughly what a
laptop speaker plays) and its difference from the median of all sounds, the loudest
50 ms RMS over the full range, and the share of the energy below 150 Hz. Then the
line-up check: WAV_SITESPELL's first 0.33 s played back to back, as the line-up
restarts it every 11 ticks, and the deepest dip of its 20 ms level below its median.

    python3 tools/sounds/band_loudness.py [SOUND_DIR] [--limit 6]

With --limit it exits 1 when a sound's band level lies further than that many dB from
the median. Standard library only.
"""
import math
import os
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from dsp import Biquad, loudest_energy  # noqa: E402
from make_sounds import SOUNDS  # noqa: E402

BAND = (250.0, 7000.0)
WINDOW = 0.05
RESTART = 0.33  # 11 ticks of 30 ms


def read(path):
    with wave.open(path, "rb") as w:
        sr = w.getframerate()
        data = w.readframes(w.getnframes())
    return sr, [(b - 128) / 128.0 for b in data]


BUTTERWORTH_8 = (0.5098, 0.6013, 0.9000, 2.5629)  # the four sections of an 8th-order Butterworth


def band(samples, sr):
    """Steep (8th-order Butterworth) high-pass at 250 Hz and, where the rate allows,
    low-pass at 7 kHz: a small speaker plays next to nothing outside."""
    out = samples
    for kind, f in (("highpass", BAND[0]), ("lowpass", BAND[1])):
        if kind == "lowpass" and f >= 0.45 * sr:
            continue
        for q in BUTTERWORTH_8:
            bq = Biquad(kind, f, q, sr)
            out = [bq.step(x) for x in out]
    return out


def loudest(samples, sr, window=WINDOW):
    """dB full scale of the loudest window-long RMS."""
    w = max(1, int(window * sr))
    return 10 * math.log10(max(loudest_energy(samples, w) / w, 1e-12))


def low_share(samples, sr):
    bq = Biquad("lowpass", 150.0, 0.7071, sr)
    bq2 = Biquad("lowpass", 150.0, 0.7071, sr)
    low = [bq2.step(bq.step(x)) for x in samples]
    total = sum(v * v for v in samples) or 1e-12
    return sum(v * v for v in low) / total


def restart_dip(samples, sr, period=RESTART, repeats=4, window=0.02):
    """The deepest 20 ms level below the median when the opening `period` is replayed back to back."""
    head = samples[: int(period * sr)]
    run = head * repeats
    w = int(window * sr)
    levels = []
    for i in range(0, len(run) - w, w // 2):
        seg = run[i:i + w]
        levels.append(10 * math.log10(max(sum(v * v for v in seg) / w, 1e-12)))
    med = sorted(levels)[len(levels) // 2]
    return min(levels) - med


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    limit = None
    if "--limit" in sys.argv:
        limit = float(sys.argv[sys.argv.index("--limit") + 1])
        args = [a for a in args if a != sys.argv[sys.argv.index("--limit") + 1]]
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = args[0] if args else os.path.join(root, "resources", "sounds")
    rows = []
    for name, _, _ in SOUNDS:
        sr, s = read(os.path.join(folder, name + ".wav"))
        rows.append((name, sr, loudest(band(s, sr), sr), loudest(s, sr), low_share(s, sr), s))
    levels = sorted(r[2] for r in rows)
    median = levels[len(levels) // 2] if len(levels) % 2 else 0.5 * (levels[len(levels) // 2 - 1] + levels[len(levels) // 2])
    print("%-18s %6s %10s %8s %10s %8s" % ("sound", "rate", "band dB", "vs med", "full dB", "<150Hz"))
    worst = 0.0
    for name, sr, b, full, low, _ in rows:
        print("%-18s %6d %10.1f %+8.1f %10.1f %7.0f%%" % (name, sr, b, b - median, full, 100 * low))
        worst = max(worst, abs(b - median))
    fulls = sorted(r[3] for r in rows)
    print("median band level %.1f dB; largest distance from it %.1f dB; full-range levels %.1f to %.1f dB"
          % (median, worst, fulls[0], fulls[-1]))
    for name, sr, _, _, _, s in rows:
        if name == "WAV_SITESPELL":
            print("WAV_SITESPELL restarted every %.2f s: deepest 20 ms dip %.1f dB below its median"
                  % (RESTART, restart_dip(s, sr)))
    sys.exit(1 if limit is not None and worst > limit else 0)


if __name__ == "__main__":
    main()
