#!/usr/bin/env python3
"""Synthesises Vandrel's 28 sound effects into resources/sounds/ as mono 8-bit
unsigned PCM WAVE files.

    python3 tools/sounds/make_sounds.py [OUTPUT_DIR [NAME ...]]

With names (e.g. WAV_PUNCH1) only those sounds are rebuilt.

Standard library only; every sound has its own fixed random seed, so a run
rebuilds the same bytes. Each sound is drawn at its own sample rate, levelled to a
common loudness with a peak ceiling, given click-free fades and dithered to 8 bits.
tools/sounds/band_loudness.py checks how they carry on small speakers.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from dsp import (Biquad, apply_env, bandlimited_saw, curve, dc_block, env_ad, env_points,  # noqa: E402
                 fade, filt, formant_filter, mix_circular, mix_into, normalise, partial,
                 scale, silence, sine_sweep, smooth_noise, to_u8, white, write_wave)

# ============================================================== voices

# Formants (frequency, bandwidth) of a loud adult voice; F1 sits high as it does
# when shouting.
VOWELS = {
    "a": [(820, 100), (1200, 110), (2550, 150), (3500, 250)],
    "ah": [(720, 100), (1100, 110), (2500, 150), (3400, 250)],
    "o": [(560, 90), (880, 100), (2450, 150), (3300, 250)],
    "u": [(340, 80), (820, 100), (2300, 150), (3300, 250)],
    "e": [(580, 90), (1800, 110), (2550, 160), (3500, 250)],
    "i": [(310, 70), (2200, 120), (2950, 180), (3700, 250)],
    "ae": [(720, 100), (1650, 110), (2450, 150), (3500, 250)],
    "uh": [(660, 100), (1220, 110), (2450, 150), (3400, 250)],
    "er": [(520, 90), (1350, 110), (1750, 140), (3300, 250)],
}


def vowel_track(points, tract):
    """Formants over time through (time, vowel) points; `tract` scales them for a
    longer (below 1) or shorter (above 1) vocal tract."""
    tracks = []
    for j in range(4):
        tracks.append((curve([(t, VOWELS[v][j][0] * tract) for t, v in points]),
                       curve([(t, VOWELS[v][j][1]) for t, v in points])))

    def at(t):
        return [(f(t), b(t)) for f, b in tracks]
    return at


def shout(sr, rng, dur, pitch, vowels, amp, tract=1.0, breath=0.12, growl=0.0,
          rough=0.12, h_onset=0.0, vib=0.012):
    """One shouted syllable: a band-limited sawtooth voice source with a pitch
    glide, jitter and optional growl, plus breath noise, through a formant cascade."""
    n = int(dur * sr)
    wander = smooth_noise(rng, n, sr, 18.0)
    vrate = rng.uniform(5.0, 6.5)
    jitter = [0.02 * w + vib * math.sin(2 * math.pi * vrate * i / sr) for i, w in enumerate(wander)]
    voiced = bandlimited_saw(n, sr, curve(pitch), tilt=1.05, top=min(4600.0, 0.42 * sr),
                             jitter=jitter, sub=growl)
    env = env_points(n, sr, amp)
    flutter = smooth_noise(rng, n, sr, 70.0)
    air = filt(white(rng, n), "highpass", 700.0, 0.7, sr)
    h_len = max(1, int(0.07 * sr))
    src = [0.0] * n
    for i in range(n):
        e = env[i]
        h = h_onset * max(0.0, 1.0 - i / h_len) if h_onset else 0.0
        src[i] = voiced[i] * e * (1.0 + rough * flutter[i]) * 0.25 + air[i] * (breath * e + h)
    shaped = formant_filter(src, sr, vowel_track(vowels, tract))
    # Lip radiation: a gentle rise toward the treble that gives a shout its edge.
    out = [0.0] * n
    prev = 0.0
    for i, v in enumerate(shaped):
        out[i] = v - 0.8 * prev
        prev = v
    return out


def crowd(sr, rng, dur, voices):
    """Several shouts summed, each a dict of shout() arguments plus `delay`."""
    out = silence(sr, dur)
    first = min(v.get("delay", 0.0) for v in voices)  # the cry starts at once
    for v in voices:
        v = dict(v)
        delay = v.pop("delay", 0.0) - first
        gain = v.pop("gain", 1.0)
        mix_into(out, shout(sr, rng, dur - delay, **v), int(delay * sr), gain)
    return out[: int(dur * sr)]


def attack1a(sr, rng):  # "Hah!"
    return shout(sr, rng, 0.46, pitch=[(0, 210), (0.06, 290), (0.22, 270), (0.46, 180)],
                 vowels=[(0, "ah"), (0.3, "a"), (0.46, "uh")],
                 amp=[(0, 0), (0.03, 1), (0.25, 0.9), (0.46, 0)], h_onset=0.5)


def attack1b(sr, rng):  # "Hyah!"
    return shout(sr, rng, 0.56, pitch=[(0, 240), (0.09, 330), (0.3, 310), (0.56, 210)],
                 vowels=[(0, "i"), (0.08, "i"), (0.2, "ae"), (0.35, "a"), (0.56, "ah")],
                 amp=[(0, 0), (0.04, 0.8), (0.18, 1), (0.38, 0.85), (0.56, 0)],
                 tract=1.05, h_onset=0.35)


def attack1c(sr, rng):  # "Yaaargh!"
    return shout(sr, rng, 0.82, pitch=[(0, 170), (0.1, 240), (0.45, 225), (0.82, 140)],
                 vowels=[(0, "i"), (0.1, "ae"), (0.25, "a"), (0.6, "ah"), (0.82, "er")],
                 amp=[(0, 0), (0.06, 0.9), (0.3, 1), (0.65, 0.8), (0.82, 0)],
                 tract=0.93, growl=0.55, rough=0.25, breath=0.16)


def attack3a(sr, rng):  # a band's "Aaaah!"
    voices = []
    for k in range(4):
        base = rng.uniform(170, 260)
        voices.append(dict(delay=rng.uniform(0, 0.08), tract=rng.uniform(0.9, 1.08),
                           pitch=[(0, base * 0.85), (0.12, base * 1.15), (0.7, base * 1.05), (1.05, base * 0.8)],
                           vowels=[(0, "ah"), (0.2, "a"), (1.05, "ah")],
                           amp=[(0, 0), (0.08, 1), (0.75, 0.85), (1.05, 0)],
                           growl=rng.uniform(0, 0.3), h_onset=0.3, gain=rng.uniform(0.7, 1.0)))
    return crowd(sr, rng, 1.15, voices)


def attack3b(sr, rng):  # a band's "Hoy-ah!"
    voices = []
    for k in range(4):
        base = rng.uniform(180, 270)
        d = rng.uniform(0, 0.06)
        voices.append(dict(delay=d, tract=rng.uniform(0.9, 1.08),
                           pitch=[(0, base), (0.12, base * 1.1), (0.3, base * 0.95), (0.42, base * 1.25),
                                  (0.8, base * 1.1), (1.1, base * 0.8)],
                           vowels=[(0, "o"), (0.18, "o"), (0.28, "i"), (0.38, "a"), (1.1, "ah")],
                           amp=[(0, 0), (0.05, 0.8), (0.25, 0.6), (0.32, 0.5), (0.45, 1), (0.85, 0.8), (1.1, 0)],
                           h_onset=0.45, gain=rng.uniform(0.7, 1.0)))
    return crowd(sr, rng, 1.2, voices)


def attack3c(sr, rng):  # a band's growling "Raaah!"
    voices = []
    for k in range(4):
        base = rng.uniform(150, 230)
        voices.append(dict(delay=rng.uniform(0, 0.1), tract=rng.uniform(0.88, 1.02),
                           pitch=[(0, base * 0.9), (0.15, base * 1.2), (0.8, base), (1.2, base * 0.75)],
                           vowels=[(0, "er"), (0.12, "a"), (0.9, "ah"), (1.2, "uh")],
                           amp=[(0, 0), (0.1, 1), (0.85, 0.85), (1.2, 0)],
                           growl=rng.uniform(0.35, 0.6), rough=0.25, breath=0.15,
                           gain=rng.uniform(0.7, 1.0)))
    return crowd(sr, rng, 1.3, voices)


def attack99(sr, rng):  # the whole host's battle roar, swelling
    voices = []
    for k in range(7):
        base = rng.uniform(140, 280)
        start = rng.uniform(0, 0.25)
        voices.append(dict(delay=start, tract=rng.uniform(0.86, 1.1),
                           pitch=[(0, base * 0.8), (0.2, base * 1.05), (0.8, base * 1.25),
                                  (1.6, base * 1.15), (2.05 - start, base * 0.8)],
                           vowels=[(0, "o"), (0.25, "ah"), (0.6, "a"), (1.7, "a"), (2.05 - start, "uh")],
                           amp=[(0, 0), (0.2, 0.7), (0.9, 1), (1.6, 0.9), (2.05 - start, 0)],
                           growl=rng.uniform(0.1, 0.5), rough=0.2, breath=0.14,
                           gain=rng.uniform(0.6, 1.0)))
    return crowd(sr, rng, 2.1, voices)


# ============================================================== punches

def thud(sr, rng, dur=0.32, f_hi=170.0, f_lo=60.0, sweep=0.035, body_tau=0.07,
         knock=0.5, knock_ratio=2.3, noise=0.6, noise_tau=0.012, noise_f=2200.0,
         smack=0.35, crack=1.0, crack_f=1300.0, body=0.6, second=None):
    """A blow landing: a sine that drops from f_hi to f_lo (the body), a faster
    overtone (the knock), a short damped mid tone (the smack of flesh), a short
    low-passed noise burst (the slap) and a sharp band of noise around crack_f (the
    crack of the hit). The smack and the crack sit where small speakers play, so a
    punch is heard on a laptop as well as felt on a big speaker."""
    n = int(dur * sr)
    fq = lambda t: f_lo + (f_hi - f_lo) * math.exp(-t / sweep)  # noqa: E731
    low = apply_env(sine_sweep(n, sr, fq), env_ad(n, sr, 0.002, body_tau))
    over = apply_env(sine_sweep(n, sr, lambda t: knock_ratio * fq(t)), env_ad(n, sr, 0.001, body_tau * 0.4))
    burst = filt(filt(white(rng, n), "lowpass", noise_f, 0.7, sr), "highpass", 150.0, 0.7, sr)
    burst = apply_env(burst, env_ad(n, sr, 0.0006, noise_tau))
    flesh = partial(n, sr, rng.uniform(420.0, 650.0), smack, rng.uniform(0.018, 0.028), attack=0.0015)
    hit = filt(filt(white(rng, n), "bandpass", crack_f, 1.1, sr), "bandpass", crack_f * 1.3, 1.4, sr)
    hit = apply_env(hit, env_ad(n, sr, 0.0008, 0.011))
    out = [body * b + knock * o + noise * s + f + 3.0 * crack * h
           for b, o, s, f, h in zip(low, over, burst, flesh, hit)]
    if second:
        at, g = second
        mix_into(out, scale(thud(sr, rng, dur - at, f_hi * 0.9, f_lo, sweep, body_tau * 0.8,
                                 knock, knock_ratio, noise, noise_tau, noise_f, smack, crack, crack_f, body), g),
                 int(at * sr))
        out = out[:n]
    return out


PUNCHES = [
    dict(smack=0.7),                                                                  # plain body blow
    dict(f_hi=200, f_lo=75, body_tau=0.05, noise=0.8, noise_f=2600, crack_f=1600),     # sharper, to the jaw
    dict(f_hi=140, f_lo=52, sweep=0.05, body_tau=0.1, knock=0.25, noise=0.35, dur=0.4,
         smack=0.8, crack=1.2, crack_f=900),                                          # heavy gut punch
    dict(f_hi=230, f_lo=90, body_tau=0.04, knock=0.5, noise=0.9, noise_tau=0.008, noise_f=3200, dur=0.26,
         crack=1.4, crack_f=2000),                                                               # slap
    dict(f_hi=180, f_lo=65, second=(0.11, 0.7), dur=0.42, smack=0.6),                 # one-two
    dict(f_hi=160, f_lo=58, body_tau=0.08, knock=0.45, knock_ratio=3.1, noise=0.55, noise_tau=0.018,
         smack=0.6, crack_f=1100),                                                    # knee
    dict(f_hi=260, f_lo=100, sweep=0.02, body_tau=0.035, knock=0.3, noise=0.7, noise_f=2200, dur=0.24,
         crack=1.4, crack_f=1800),                                                               # quick jab
    dict(f_hi=150, f_lo=48, sweep=0.06, body_tau=0.12, knock=0.3, noise=0.45, noise_tau=0.02, dur=0.45,
         smack=0.8, crack=1.2, crack_f=1000),                                         # body slam
]


# ============================================================== swords

BLADE_MODES = [1.0, 2.756, 5.404, 8.933, 13.34]  # a free bar's bending modes


def clang(sr, rng, dur, base, bright=1.0, ring=1.0):
    """Two blades meeting: the blade's inharmonic bending modes, each split into a
    slowly beating pair, a cluster of short high partials, and a brief hiss of
    contact. High partials die fastest, as in struck metal."""
    n = int(dur * sr)
    out = [0.0] * n
    for k, r in enumerate(BLADE_MODES):
        f = base * r * rng.uniform(0.99, 1.01)
        if f > 7000.0:  # higher modes only add a harsh edge
            break
        amp = (0.9 if k else 0.55) / (1.0 + 0.45 * k) * (bright if k > 1 else 1.0)
        tau = ring * 0.16 / (1.0 + 0.7 * k)
        for beat in (-1, 1):
            mix_into(out, partial(n, sr, f + beat * rng.uniform(0.8, 3.5), amp * 0.5, tau,
                                  phase=rng.uniform(0, 6.28)))
    for _ in range(9):  # the clash's bright, quickly dying cluster
        f = rng.uniform(1800.0, min(6000.0, 0.4 * sr))
        mix_into(out, partial(n, sr, f, rng.uniform(0.04, 0.12) * bright, rng.uniform(0.02, 0.08),
                              phase=rng.uniform(0, 6.28)))
    hiss = filt(white(rng, n), "bandpass", 4200.0, 1.2, sr)
    mix_into(out, apply_env(hiss, env_ad(n, sr, 0.0005, 0.006)), 0, 0.45 * bright)
    return out


def scrape(sr, rng, dur, lo, hi):
    """Steel sliding along steel: narrow noise sweeping upward with a bright ring."""
    n = int(dur * sr)
    sweep = lambda t: lo + (hi - lo) * min(1.0, t / dur) ** 0.7  # noqa: E731
    s = filt(filt(white(rng, n), "bandpass", sweep, 9.0, sr), "bandpass", sweep, 4.0, sr)
    s = apply_env(s, env_points(n, sr, [(0, 0), (0.03, 1), (dur * 0.6, 0.7), (dur, 0)]))
    ring = partial(n, sr, hi * 0.5, 0.08, dur * 0.5, attack=0.05)
    return [2.2 * a + b for a, b in zip(s, ring)]


def swords1(sr, rng):  # one clean clash
    return clang(sr, rng, 0.75, 820.0)


def swords2(sr, rng):  # clash, parry
    out = clang(sr, rng, 0.9, 760.0)
    mix_into(out, clang(sr, rng, 0.62, 905.0, bright=0.8), int(0.28 * sr), 0.75)
    return out[: int(0.9 * sr)]


def swords3(sr, rng):  # clash and slide
    out = clang(sr, rng, 0.95, 880.0)
    mix_into(out, scrape(sr, rng, 0.42, 2400.0, 5200.0), int(0.07 * sr), 0.6)
    return out[: int(0.95 * sr)]


def swords4(sr, rng):  # three quick exchanges
    out = silence(sr, 1.0)
    for at, base, g in ((0.0, 900.0, 0.9), (0.17, 780.0, 0.75), (0.36, 1010.0, 1.0)):
        mix_into(out, clang(sr, rng, 1.0 - at, base, ring=0.7), int(at * sr), g)
    return out[: int(1.0 * sr)]


def swords5(sr, rng):  # a heavy blow on a heavy blade
    out = clang(sr, rng, 1.0, 560.0, bright=0.75, ring=1.4)
    body = apply_env(sine_sweep(int(1.0 * sr), sr, lambda t: 120.0 + 60.0 * math.exp(-t / 0.03)),
                     env_ad(int(1.0 * sr), sr, 0.002, 0.06))
    return [a + 0.5 * b for a, b in zip(out, body)]


# ============================================================== war drums

def drum(sr, rng, dur, f_hi, f_lo, tau, beater=0.45, beater_f=1200.0, modes=0.5, slap=1.0):
    """A skin drum: fundamental with a fast pitch drop, a few circular-membrane
    overtones that die quickly, a soft beater thump, and the beater's slap on the
    skin: a short knock of noise in the mid band, the part of a drum a small speaker
    plays."""
    n = int(dur * sr)
    fq = lambda t: f_lo + (f_hi - f_lo) * math.exp(-t / 0.04)  # noqa: E731
    out = apply_env(sine_sweep(n, sr, fq), env_ad(n, sr, 0.002, tau))
    for ratio, g in ((1.594, 0.6), (2.136, 0.4), (2.296, 0.3), (2.653, 0.25)):
        mix_into(out, apply_env(sine_sweep(n, sr, lambda t, r=ratio: r * fq(t), rng.uniform(0, 6)),
                                env_ad(n, sr, 0.002, tau * 0.35)), 0, modes * g)
    thump = filt(white(rng, n), "lowpass", beater_f, 0.8, sr)
    mix_into(out, apply_env(thump, env_ad(n, sr, 0.001, 0.015)), 0, beater)
    knock = filt(filt(white(rng, n), "bandpass", 900.0, 1.0, sr), "bandpass", 1500.0, 1.2, sr)
    mix_into(out, apply_env(knock, env_ad(n, sr, 0.0008, 0.014)), 0, 3.2 * slap)
    skin = partial(n, sr, 5.1 * f_lo, 0.5 * slap, 0.03, attack=0.001)
    mix_into(out, skin)
    return out


def warloop(sr, rng):
    """Two bars of a slow war-drum pattern. Hits are laid into a circular buffer, so
    the tail of the last bar rings into the first and the file repeats seamlessly."""
    step = 60.0 / 92.0 / 4.0  # sixteenth notes at 92 beats a minute
    steps = 32
    n = int(round(step * steps * sr))
    out = [0.0] * n
    big = lambda: drum(sr, rng, 0.55, 95.0, 58.0, 0.15, beater=0.5)  # noqa: E731
    tom = lambda: drum(sr, rng, 0.35, 175.0, 128.0, 0.09, beater=0.4, beater_f=1400.0)  # noqa: E731
    low = lambda: drum(sr, rng, 0.45, 120.0, 82.0, 0.12)  # noqa: E731
    pattern = {
        0: (big, 1.0), 3: (tom, 0.55), 4: (big, 0.8), 6: (tom, 0.6), 8: (big, 1.0),
        10: (tom, 0.55), 11: (tom, 0.65), 12: (low, 0.8), 14: (tom, 0.45),
        16: (big, 1.0), 19: (tom, 0.55), 20: (big, 0.8), 22: (tom, 0.6), 24: (big, 1.0),
        25: (tom, 0.5), 26: (tom, 0.6), 27: (tom, 0.7), 28: (low, 0.9), 29: (low, 0.7),
    }
    lead_in = int(0.006 * sr)  # the first hit a few milliseconds in, after the fade-in
    for s, (make, g) in sorted(pattern.items()):
        swing = rng.uniform(-0.004, 0.004) if s else 0.0
        mix_circular(out, make(), lead_in + int((s * step + swing) * sr), g * rng.uniform(0.92, 1.0))
    return out


# ============================================================== spells

def sparkles(sr, rng, n, count, lo, hi, density=None, tau=(0.03, 0.09), amp=0.25, attack=0.004):
    """Tiny bright pings scattered over the sound; density(t) in 0..1 shapes where."""
    out = [0.0] * n
    placed = 0
    while placed < count:
        i = rng.randrange(n)
        if density and rng.random() > density(i / sr):
            continue
        f = rng.uniform(lo, min(hi, 0.42 * sr))
        ping = partial(int(0.25 * sr), sr, f, amp * rng.uniform(0.4, 1.0), rng.uniform(*tau), attack=attack)
        mix_into(out, ping, i)
        placed += 1
    return out[:n]


def shimmer_chord(sr, rng, dur, base, ratios, env, trem=(5.0, 11.0), detune=0.004):
    """A chord of sine partials, each slightly detuned from its twin and trembling at
    its own rate: the glittering body of a spell. base(t) moves the whole chord."""
    n = int(dur * sr)
    out = [0.0] * n
    for k, r in enumerate(ratios):
        for d in (-detune, detune):
            rate = rng.uniform(*trem)
            ph = rng.uniform(0, 6.28)
            tone = sine_sweep(n, sr, lambda t, r=r, d=d: base(t) * r * (1 + d), rng.uniform(0, 6.28))
            g = 1.0 / (1.0 + 0.5 * k)
            for i in range(n):
                out[i] += tone[i] * g * (0.65 + 0.35 * math.sin(ph + 6.2832 * rate * i / sr))
    return apply_env(out, env_points(n, sr, env))


def convert_spell(sr, rng):  # a Shaman weaving the conversion: rising glitter
    dur = 1.4
    n = int(dur * sr)
    body = shimmer_chord(sr, rng, dur, curve([(0, 330.0), (1.1, 660.0), (1.4, 700.0)]),
                         [1.0, 1.5, 2.0, 2.5, 3.0],
                         [(0, 0), (0.25, 0.6), (0.9, 1.0), (1.4, 0)])
    # The casting repeats often: the glitter pings swell in rather than tick.
    glitter = sparkles(sr, rng, n, 40, 2000.0, 4000.0, density=lambda t: min(1.0, t / 0.9), attack=0.012)
    return [a * 0.5 + b for a, b in zip(body, glitter)]


def convert2(sr, rng):  # the other casting: a breathy swell with a climbing arpeggio
    dur = 1.3
    n = int(dur * sr)
    air = filt(white(rng, n), "bandpass", curve([(0, 500.0), (1.0, 2200.0), (1.3, 1800.0)]), 2.0, sr)
    air = apply_env(air, env_points(n, sr, [(0, 0), (0.5, 0.8), (1.0, 0.5), (1.3, 0)]))
    out = scale(air, 0.5)
    notes = [523.25, 659.26, 783.99, 1046.5, 1318.5, 1568.0]  # C major climbing
    for k, f in enumerate(notes):
        at = int((0.08 + 0.13 * k) * sr)
        tone = [0.0] * (n - at)
        for r, g, tau in ((1.0, 1.0, 0.35), (2.0, 0.3, 0.15), (3.0, 0.12, 0.08)):
            mix_into(tone, partial(n - at, sr, f * r, g, tau, attack=0.012))
        mix_into(out, tone, at, 0.45)
    mix_into(out, sparkles(sr, rng, n, 18, 2500.0, 4000.0, density=lambda t: t / 1.3, amp=0.15, attack=0.012))
    return out[:n]


def convert(sr, rng):  # a person won over: a soft two-note chime
    """Plays up to a score of times a minute, so it stays gentle: a rounded attack
    (no click of a strike), and only the hum, the fundamental, the octave and a faint
    twelfth, no inharmonic bell partials to grate when it repeats."""
    dur = 1.1
    n = int(dur * sr)
    out = [0.0] * n
    for at, f, g in ((0.0, 659.26, 0.8), (0.12, 987.77, 1.0)):
        start = int(at * sr)
        for r, a, tau in ((0.5, 0.2, 0.5), (1.0, 1.0, 0.42), (2.0, 0.22, 0.16), (3.0, 0.06, 0.08)):
            mix_into(out, partial(n - start, sr, f * r, a * g, tau, attack=0.018), start)
    return out[:n]


def firecast(sr, rng):  # a fireball thrown: a roaring whoosh with crackle
    dur = 1.0
    n = int(dur * sr)
    roar = filt(white(rng, n), "bandpass", curve([(0, 300.0), (0.25, 1400.0), (1.0, 500.0)]), 1.2, sr)
    roar = apply_env(roar, env_points(n, sr, [(0, 0), (0.18, 1.0), (0.45, 0.7), (1.0, 0)]))
    fwoom = apply_env(sine_sweep(n, sr, lambda t: 90.0 + 140.0 * math.exp(-t / 0.12)),
                      env_points(n, sr, [(0, 0), (0.05, 1), (0.5, 0.3), (1.0, 0)]))
    crackle = [0.0] * n
    pop = Biquad("bandpass", 2500.0, 1.5, sr)
    for i in range(n):
        t = i / sr
        rate = 90.0 * max(0.0, 1.0 - t / 0.9)
        x = rng.uniform(-1.0, 1.0) if rng.random() < rate / sr else 0.0
        crackle[i] = pop.step(x * 6.0 * (1.0 - 0.7 * t / dur))  # late pops are embers: softer
    return [1.3 * a + 0.5 * b + c for a, b, c in zip(roar, fwoom, crackle)]


def lightning(sr, rng):  # the bolt's crack and sizzle, then the rolling thunder
    dur = 2.6
    n = int(dur * sr)
    out = [0.0] * n
    crack = filt(white(rng, n), "highpass", 900.0, 0.7, sr)
    mix_into(out, apply_env(crack, env_ad(n, sr, 0.0008, 0.03)), 0, 0.9)
    # Sizzle: sparks arcing in bursts, densest at the strike and crackling on.
    sizzle = [0.0] * n
    spark = Biquad("bandpass", 3000.0, 0.9, sr)
    spark2 = Biquad("bandpass", 1400.0, 1.2, sr)
    bursts = smooth_noise(rng, n, sr, 14.0)
    for i in range(n):
        t = i / sr
        b = max(0.0, 0.3 + bursts[i])
        rate = 2500.0 * math.exp(-t / 0.12) + 1400.0 * b * b * math.exp(-t / 0.45)
        x = rng.uniform(-1.0, 1.0) * (1.0 + 3.0 * rng.random()) if rng.random() < rate / sr else 0.0
        x *= 0.3 + 0.7 * math.exp(-t / 0.6)  # stray sparks after the strike are softer
        sizzle[i] = spark.step(x) + 0.7 * spark2.step(x)
    mix_into(out, sizzle, 0, 0.9)
    # Thunder: deep noise rolling in bumps, arriving just after the crack.
    rumble = [0.0] * n
    acc = 0.0
    for i in range(n):
        acc = 0.985 * acc + rng.uniform(-1, 1)
        rumble[i] = acc
    rumble = filt(filt(rumble, "lowpass", 380.0, 0.7, sr), "highpass", 55.0, 0.7, sr)
    roll = smooth_noise(rng, n, sr, 7.0)
    shape = env_points(n, sr, [(0, 0), (0.08, 0.3), (0.3, 1.0), (1.2, 0.6), (2.6, 0)])
    rumble = [r * s * (0.7 + 0.3 * w) for r, s, w in zip(rumble, shape, roll)]
    mix_into(out, rumble, 0, 0.3)
    return out


def swirl(sr, rng):  # the swirl of light: wind spinning faster and rising
    dur = 2.1
    n = int(dur * sr)
    noise = white(rng, n)
    out = [0.0] * n
    bq = Biquad("bandpass", 800.0, 5.0, sr)
    bq2 = Biquad("bandpass", 800.0, 5.0, sr)
    phase = 0.0
    for i in range(n):
        t = i / sr
        spin = 1.5 + 5.0 * (t / dur) ** 1.3  # turns a second
        phase += 6.2832 * spin / sr
        centre = (500.0 + 900.0 * t / dur) * (1.0 + 0.45 * math.sin(phase))
        if i % 4 == 0:
            bq.set(centre, 5.0)
            bq2.set(centre * 1.5, 5.0)
        out[i] = (bq.step(noise[i]) + 0.5 * bq2.step(noise[i])) * (0.75 + 0.25 * math.sin(phase + 1.3))
    out = apply_env(out, env_points(n, sr, [(0, 0), (0.5, 0.7), (1.5, 1.0), (2.1, 0)]))
    whistle = sine_sweep(n, sr, lambda t: 420.0 + 700.0 * (t / dur) ** 1.5)
    whistle = apply_env(whistle, env_points(n, sr, [(0, 0), (0.8, 0.1), (1.6, 0.25), (2.1, 0)]))
    return [3.0 * a + b for a, b in zip(out, whistle)]


def sitespell(sr, rng):  # the Armageddon spell: a deep drone under climbing glitter
    """The line-up restarts this sound every 0.33 s, so its opening holds one steady
    level from the first milliseconds on, and every tone of the opening repeats a whole
    number of times in 0.33 s and no glitter pings there: replayed back to back it
    sounds like one held chord, not a pulse.
    After the opening the spell swells and climbs as before."""
    dur = 2.6
    n = int(dur * sr)
    period = 0.33
    hold = period + 0.05
    lock = lambda f: round(f * period) / period  # noqa: E731  a whole number of cycles per period
    rise = lambda t: 1.0 if t < hold else 1.0 + 0.06 * (t - hold) / (dur - hold)  # noqa: E731
    d1, d2 = lock(73.4), lock(110.0)
    drone = bandlimited_saw(n, sr, lambda t: d1 * rise(t), tilt=1.4, top=1600.0)
    drone2 = bandlimited_saw(n, sr, lambda t: d2 * rise(t), tilt=1.4, top=1600.0)
    low = filt([a + 0.7 * b for a, b in zip(drone, drone2)], "lowpass",
               curve([(0, 900.0), (hold, 900.0), (1.6, 1200.0), (2.6, 500.0)]), 1.0, sr)
    low = apply_env(low, env_points(n, sr, [(0, 0.75), (hold, 0.75), (1.8, 1.0), (2.6, 0)]))
    # The glowing chord: steady through the opening, then climbing an octave.
    g0 = lock(440.0)
    glow = [0.0] * n
    for k, r in enumerate((1.0, 1.25, 1.5, 2.0)):
        f0 = lock(g0 * r)
        tone = sine_sweep(n, sr, lambda t, f0=f0: f0 if t < hold else f0 * curve([(hold, 1.0), (2.0, 2.0)])(t))
        mix_into(glow, tone, 0, 1.0 / (1.0 + 0.5 * k))
    glow = apply_env(glow, env_points(n, sr, [(0, 0.35), (hold, 0.35), (1.9, 0.9), (2.6, 0)]))
    glitter = sparkles(sr, rng, n, 45, 2000.0, 4500.0, density=lambda t: 0.0 if t < hold else min(1.0, t / 2.0),
                       amp=0.2)
    return [0.6 * a + 0.35 * b + c for a, b, c in zip(low, glow, glitter)]


# ============================================================== the set

# name, sample rate, generator
SOUNDS = [
    ("WAV_ATTACK1A", 11025, attack1a),
    ("WAV_ATTACK1B", 11025, attack1b),
    ("WAV_ATTACK1C", 11025, attack1c),
    ("WAV_ATTACK3A", 11025, attack3a),
    ("WAV_ATTACK3B", 11025, attack3b),
    ("WAV_ATTACK3C", 11025, attack3c),
    ("WAV_ATTACK99", 11025, attack99),
    ("WAV_CONVERT_SPELL", 11025, convert_spell),
    ("WAV_CONVERT", 11025, convert),
    ("WAV_CONVERT2", 11025, convert2),
    ("WAV_FIRECAST", 11025, firecast),
] + [("WAV_PUNCH%d" % (k + 1), 8000, (lambda sr, rng, p=p: thud(sr, rng, **p))) for k, p in enumerate(PUNCHES)] + [
    ("WAV_SWORDS1", 22050, swords1),
    ("WAV_SWORDS2", 22050, swords2),
    ("WAV_SWORDS3", 22050, swords3),
    ("WAV_SWORDS4", 22050, swords4),
    ("WAV_SWORDS5", 22050, swords5),
    ("WAV_WARLOOP", 8000, warloop),
    ("WAV_SITESPELL", 11025, sitespell),
    ("WAV_LIGHTNING", 11025, lightning),
    ("WAV_SWIRL", 11025, swirl),
]

# Loudness targets: most sounds sit at one level; the long backing drum loop and
# the soft chimes a little under it, so they do not dominate the fighting.
LEVEL_DB = {"WAV_WARLOOP": -15.0, "WAV_CONVERT": -15.0}
DEFAULT_LEVEL_DB = -13.0
LOOPED = {"WAV_WARLOOP"}


def trim_tail(samples, sr, floor=0.006):
    """Drops a tail that has sunk to within a step or two of the 8-bit floor, so the
    sound ends in its own decay instead of a long hiss."""
    last = max((i for i, v in enumerate(samples) if abs(v) >= floor), default=len(samples) - 1)
    return samples[: min(len(samples), last + int(0.02 * sr))]


def render(name, sr, make, seed):
    rng = random.Random(seed)
    samples = dc_block(make(sr, rng), sr, 15.0)
    samples = normalise(samples, sr, LEVEL_DB.get(name, DEFAULT_LEVEL_DB))
    if name in LOOPED:
        # The loop keeps its exact length; the fades only bridge the file's own ends.
        samples = fade(samples, sr, 0.004, 0.012)
    else:
        samples = fade(trim_tail(samples, sr), sr, 0.003, 0.06)
    return to_u8(samples, rng)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    only = set(sys.argv[2:])
    for index, (name, sr, make) in enumerate(SOUNDS):
        if only and name not in only:
            continue
        data = render(name, sr, make, 7001 + index * 101)
        path = os.path.join(out_dir, name + ".wav")
        write_wave(path, sr, data)
        peak = max(abs(b - 128) for b in data)
        rms = math.sqrt(sum((b - 128) ** 2 for b in data) / len(data))
        print("%-18s %5d Hz %6.2f s %6d bytes  peak %3d  rms %5.1f" %
              (name, sr, len(data) / sr, os.path.getsize(path), peak, rms))


if __name__ == "__main__":
    main()
