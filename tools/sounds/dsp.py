"""Small signal-processing kit for the sound generator: oscillators, filters,
envelopes and the final 8-bit WAVE writer. Pure Python, standard library only.

Everything works on plain lists of floats at the sound's own sample rate, with
full scale at +-1.0. Every oscillator stays below the Nyquist frequency, so
nothing folds back as aliasing buzz.
"""

import math
import wave

TWO_PI = 2.0 * math.pi


def silence(sr, seconds):
    return [0.0] * int(round(sr * seconds))


def mix_into(dest, src, start=0, gain=1.0):
    """Adds src into dest from sample `start`, growing dest as needed."""
    end = start + len(src)
    if end > len(dest):
        dest.extend([0.0] * (end - len(dest)))
    for i, v in enumerate(src):
        dest[start + i] += v * gain
    return dest


def mix_circular(dest, src, start, gain=1.0):
    """Adds src into dest from `start`, wrapping past the end (for loops)."""
    n = len(dest)
    for i, v in enumerate(src):
        dest[(start + i) % n] += v * gain


def scale(samples, gain):
    return [v * gain for v in samples]


# ----------------------------------------------------------------- envelopes

def env_ad(n, sr, attack, decay_tau, hold=0.0):
    """Linear attack, optional hold, exponential decay with time constant decay_tau."""
    out = [0.0] * n
    a = max(1, int(attack * sr))
    h = int(hold * sr)
    k = math.exp(-1.0 / (decay_tau * sr))
    level = 1.0
    for i in range(n):
        if i < a:
            out[i] = (i + 1) / a
        elif i < a + h:
            out[i] = 1.0
        else:
            level *= k
            out[i] = level
    return out


def env_points(n, sr, points):
    """Piecewise-linear envelope through (time, level) points; flat past the ends."""
    out = [0.0] * n
    j = 0
    for i in range(n):
        t = i / sr
        while j + 1 < len(points) and points[j + 1][0] <= t:
            j += 1
        if j + 1 >= len(points):
            out[i] = points[-1][1]
        elif t <= points[0][0]:
            out[i] = points[0][1]
        else:
            t0, v0 = points[j]
            t1, v1 = points[j + 1]
            f = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            # Smoothstep between points so corners do not tick.
            f = f * f * (3.0 - 2.0 * f)
            out[i] = v0 + (v1 - v0) * f
    return out


def curve(points):
    """A function of time, smooth-stepped through (time, value) points."""
    def at(t):
        if t <= points[0][0]:
            return points[0][1]
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t <= t1:
                f = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
                f = f * f * (3.0 - 2.0 * f)
                return v0 + (v1 - v0) * f
        return points[-1][1]
    return at


def apply_env(samples, env):
    return [a * b for a, b in zip(samples, env)]


def fade(samples, sr, fade_in=0.003, fade_out=0.02):
    """Raised-cosine fades at both ends so the sound starts and stops without a click."""
    n = len(samples)
    fi = min(n // 2, max(1, int(fade_in * sr)))
    fo = min(n // 2, max(1, int(fade_out * sr)))
    out = list(samples)
    for i in range(fi):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return out


# ----------------------------------------------------------------- sources

def white(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def smooth_noise(rng, n, sr, rate):
    """Slowly wandering noise in [-1, 1]: random targets `rate` times a second, smoothed."""
    out = [0.0] * n
    step = max(1, int(sr / rate))
    a = rng.uniform(-1, 1)
    b = rng.uniform(-1, 1)
    for i in range(n):
        j = i % step
        if j == 0 and i > 0:
            a, b = b, rng.uniform(-1, 1)
        f = j / step
        f = f * f * (3 - 2 * f)
        out[i] = a + (b - a) * f
    return out


def sine_sweep(n, sr, freq_at, phase=0.0):
    """A sine whose frequency follows freq_at(t) in Hz."""
    out = [0.0] * n
    for i in range(n):
        f = freq_at(i / sr)
        out[i] = math.sin(phase)
        phase += TWO_PI * f / sr
    return out


def partial(n, sr, freq, amp, tau, attack=0.001, phase=0.0, start=0):
    """One exponentially decaying sine partial (a mode of a struck object)."""
    out = [0.0] * n
    if freq >= 0.47 * sr:
        return out
    k = math.exp(-1.0 / (tau * sr))
    w = TWO_PI * freq / sr
    a = max(1, int(attack * sr))
    level = amp
    for i in range(start, n):
        j = i - start
        g = level * (j / a if j < a else 1.0)
        out[i] = g * math.sin(phase + w * j)
        level *= k
    return out


def bandlimited_saw(n, sr, freq_at, tilt=1.0, top=None, jitter=None, sub=0.0):
    """Additive sawtooth following freq_at(t): only the harmonics below `top` Hz
    (default 0.42 * sr), faded in over the last octave-third, so a pitch glide never
    aliases. `tilt` steepens the harmonic roll-off (1 = plain saw). `jitter` is an
    optional list of relative pitch offsets. `sub` mixes in a half-rate component
    (vocal fry / growl)."""
    top = top or 0.42 * sr
    out = [0.0] * n
    phase = 0.0
    sub_phase = 0.0
    for i in range(n):
        f = freq_at(i / sr)
        if jitter is not None:
            f *= 1.0 + jitter[i]
        z = complex(math.cos(phase), math.sin(phase))
        zk = z
        s = 0.0
        k = 1
        while True:
            fk = k * f
            if fk >= top:
                break
            w = 1.0 / (k ** tilt)
            if fk > 0.8 * top:
                x = (top - fk) / (0.2 * top)
                w *= x * x
            s += zk.imag * w
            zk *= z
            k += 1
        if sub:
            s *= 1.0 + sub * math.sin(sub_phase)
        out[i] = s
        phase += TWO_PI * f / sr
        sub_phase += math.pi * f / sr
        if phase > TWO_PI:
            phase -= TWO_PI
        if sub_phase > TWO_PI:
            sub_phase -= TWO_PI
    return out


# ----------------------------------------------------------------- filters

class Biquad:
    """RBJ cookbook biquad; coefficients may be reset per sample for sweeps."""

    def __init__(self, kind, freq, q, sr, gain_db=0.0):
        self.kind = kind
        self.sr = sr
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.gain_db = gain_db
        self.set(freq, q)

    def set(self, freq, q):
        freq = min(max(freq, 10.0), 0.45 * self.sr)
        w0 = TWO_PI * freq / self.sr
        cw, sw = math.cos(w0), math.sin(w0)
        alpha = sw / (2.0 * q)
        kind = self.kind
        if kind == "lowpass":
            b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
            a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        elif kind == "highpass":
            b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
            a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        elif kind == "bandpass":  # 0 dB peak gain
            b0, b1, b2 = alpha, 0.0, -alpha
            a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        elif kind == "peak":
            a = 10 ** (self.gain_db / 40)
            b0, b1, b2 = 1 + alpha * a, -2 * cw, 1 - alpha * a
            a0, a1, a2 = 1 + alpha / a, -2 * cw, 1 - alpha / a
        else:
            raise ValueError(kind)
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = a1 / a0, a2 / a0

    def step(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def filt(samples, kind, freq, q, sr, gain_db=0.0):
    """Filters with a fixed biquad, or one swept by freq(t) when freq is callable."""
    if callable(freq):
        bq = Biquad(kind, freq(0.0), q, sr, gain_db)
        out = [0.0] * len(samples)
        for i, x in enumerate(samples):
            if i % 8 == 0:
                bq.set(freq(i / sr), q)
            out[i] = bq.step(x)
        return out
    bq = Biquad(kind, freq, q, sr, gain_db)
    return [bq.step(x) for x in samples]


def formant_filter(samples, sr, formants_at, update=4):
    """Cascade of unity-DC-gain two-pole resonators (one per formant), the classic
    vocal-tract model. formants_at(t) returns [(freq, bandwidth), ...]."""
    count = len(formants_at(0.0))
    y1 = [0.0] * count
    y2 = [0.0] * count
    coef = [(1.0, 0.0, 0.0)] * count
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        if i % update == 0:
            fs = formants_at(i / sr)
            coef = []
            for f, bw in fs:
                f = min(f, 0.45 * sr)
                r = math.exp(-math.pi * bw / sr)
                b = 2.0 * r * math.cos(TWO_PI * f / sr)
                c = -r * r
                coef.append((1.0 - b - c, b, c))
        v = x
        for j in range(count):
            a, b, c = coef[j]
            y = a * v + b * y1[j] + c * y2[j]
            y2[j] = y1[j]
            y1[j] = y
            v = y
        out[i] = v
    return out


def dc_block(samples, sr, corner=20.0):
    r = math.exp(-TWO_PI * corner / sr)
    out = [0.0] * len(samples)
    px = py = 0.0
    for i, x in enumerate(samples):
        py = x - px + r * py
        px = x
        out[i] = py
    return out


# ----------------------------------------------------------------- levels

def loudness(samples, sr, window=0.2):
    """RMS of the loudest `window` of the sound after a gentle low cut, so a deep
    thud is not judged louder than it sounds."""
    weighted = filt(filt(samples, "highpass", 120.0, 0.7, sr), "peak", 2500.0, 0.8, sr, 3.0)
    w = max(1, int(window * sr))
    return math.sqrt(loudest_energy(weighted, w) / w)


def loudest_energy(samples, w):
    """The largest sum of squares over any w consecutive samples (a running window)."""
    acc = 0.0
    best = 0.0
    sq = [v * v for v in samples]
    for i, v in enumerate(sq):
        acc += v
        if i >= w:
            acc -= sq[i - w]
        best = max(best, acc)
    return best


def limit(samples, sr, ceiling, lookahead=0.0015, release=0.04):
    """Look-ahead peak limiter: the gain dips smoothly just before a peak that would
    pass the ceiling and recovers over `release`, so a short transient is tamed
    without the hard corners (and buzz) of clipping."""
    n = len(samples)
    la = max(1, int(lookahead * sr))
    need = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in samples]
    held = [0.0] * n
    for i in range(n):
        held[i] = min(need[i:i + la + 1])
    rel = 1.0 - math.exp(-1.0 / (release * sr))
    g = 1.0
    for i in range(n):
        g = min(held[i], g + (1.0 - g) * rel)
        held[i] = g
    out = [0.0] * n
    acc = 0.0
    for i in range(n):
        acc += held[i]
        if i >= la:
            acc -= held[i - la]
        avg = acc / min(i + 1, la)
        out[i] = max(-ceiling, min(ceiling, samples[i] * avg))
    return out


def normalise(samples, sr, target_db=-14.0, peak_db=-1.0, max_reduction_db=10.0):
    """Scales to the target loudness; peaks above the ceiling go through the limiter,
    which may take off at most max_reduction_db (past that the whole sound is
    turned down instead)."""
    level = loudness(samples, sr)
    peak = max(abs(v) for v in samples) or 1.0
    ceiling = 10 ** (peak_db / 20)
    gain = 10 ** (target_db / 20) / max(level, 1e-9)
    gain = min(gain, ceiling * 10 ** (max_reduction_db / 20) / peak)
    return limit([v * gain for v in samples], sr, ceiling)


def to_u8(samples, rng):
    """8-bit unsigned PCM with triangular dither. The dither follows the signal's
    envelope, so silence stays exactly silent instead of hissing."""
    out = bytearray(len(samples))
    env = 0.0
    rel = 0.999
    for i, v in enumerate(samples):
        a = abs(v)
        env = a if a > env else env * rel
        d = min(1.0, env * 128.0)  # full dither from about -42 dBFS up
        x = 128.0 + v * 127.0 + d * (rng.random() - rng.random())
        q = int(math.floor(x + 0.5))
        out[i] = 1 if q < 1 else 255 if q > 255 else q
    return bytes(out)


def write_wave(path, sr, data):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(sr)
        w.writeframes(data)
