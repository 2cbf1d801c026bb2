"""The people of the saver as posable little models: villagers, the Shaman, the fire
thrower and the spirit. A pose is a handful of joint angles; the model turns it into
capsules and spheres for render3d, facing any of the eight screen directions."""
import math

import colours as K
from render3d import Canvas, Material, Flat, screen_to_world

# Sectors as the drawers number them: 0 down the screen, then clockwise on screen
# through right (2), up (4) and left (6). Heading 0 is down, +90 right.
SECTOR_HEADING = [0, 45, 90, 135, 180, -135, -90, -45]


def _rot_fu(p, deg):
    """Pitch in the forward/up plane: positive leans the top forward."""
    a = math.radians(deg)
    r, f, u = p
    return (r, f * math.cos(a) + u * math.sin(a), -f * math.sin(a) + u * math.cos(a))


def _rot_ru(p, deg):
    """Roll in the right/up plane: positive tips the top toward the figure's right."""
    a = math.radians(deg)
    r, f, u = p
    return (r * math.cos(a) + u * math.sin(a), f, -r * math.sin(a) + u * math.cos(a))


def _yaw(p, deg):
    a = math.radians(deg)
    r, f, u = p
    return (r * math.cos(a) - f * math.sin(a), r * math.sin(a) + f * math.cos(a), u)


def _add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def _scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Pose:
    """Joint angles in degrees. Arms and legs are (right, left) pairs."""

    def __init__(self, **kw):
        self.drop = 0.0          # pelvis lowered by this much (knees bent, kneeling, lying)
        self.bob = 0.0           # whole figure raised (walk bounce)
        self.lean = 0.0          # upper body pitch, + forward
        self.pitch = 0.0         # whole body pitch about the pelvis, + forward (falling)
        self.roll = 0.0          # whole body roll about the pelvis, + to its right
        self.twist = 0.0         # upper body yaw
        self.head = 0.0          # head pitch, + looking down
        self.shift = 0.0         # pelvis moved along the facing (for falls)
        self.thigh = (0.0, 0.0)  # forward swing of each thigh
        self.knee = (0.0, 0.0)   # knee bend (shin back)
        self.arm = ((0.0, 8.0, 10.0), (0.0, 8.0, 10.0))  # (forward swing, outward, elbow bend)
        self.staff = 0.0         # Shaman's staff tipped forward by this much
        self.glow = 0            # Shaman's jewel glowing, 0 (not) to 3 (brightest)
        self.pot = 1             # fire thrower's pot: 0 none, 1 burning, 2 flaring
        for k, v in kw.items():
            if not hasattr(self, k):
                raise KeyError(k)
            setattr(self, k, v)


class Build:
    """Body proportions and clothes of one kind of figure."""

    def __init__(self, tribe, kind="villager"):
        self.tribe = tribe
        self.kind = kind
        self.scale = 1.0
        self.wide = 1.22  # extra breadth across the shoulders (the figure's right axis)
        self.tunic = K.TUNIC[tribe]
        self.trousers = K.TROUSERS[tribe]
        self.accent = K.ACCENT[tribe]
        self.hair = K.HAIR if tribe in (0, 2, 4) else K.HAIR_DARK
        if kind == "shaman":
            self.scale = 1.17
            self.wide = 0.92
        if kind == "ghost":
            self.tunic = self.trousers = self.accent = self.hair = K.GHOST


def render_figure(build, heading, pose, ground, size=64, zoom=1.0):
    """Draws one figure into a fresh canvas and returns it (anchor at the canvas centre).
    zoom draws it larger with the same one-pixel outline, for portraits."""
    cv = Canvas(size, ground)
    cv.zoom = zoom
    s = build.scale
    h = math.radians(heading)
    fwd = (math.sin(h), math.cos(h))
    right = (-math.cos(h), math.sin(h))

    pelvis_h = 11.0 - pose.drop + pose.bob

    def body(p):
        """Body frame (pelvis at origin, upright) to world."""
        p = _rot_ru(p, pose.roll)
        p = _rot_fu(p, pose.pitch)
        r, f, u = p
        f += pose.shift
        u += pelvis_h
        r, f, u = r * s * build.wide, f * s, u * s
        return (r * right[0] + f * fwd[0], r * right[1] + f * fwd[1], u)

    def upper(p):
        """Upper-body frame (waist at origin) to world."""
        p = _yaw(p, pose.twist)
        p = _rot_fu(p, pose.lean)
        return body(p)

    def head_f(p):
        p = _rot_fu(p, pose.head)
        p = _add(p, (0, 0.25, 9.6))
        return upper(p)

    def vec(fn, v):
        o = fn((0, 0, 0))
        q = fn(v)
        return (q[0] - o[0], q[1] - o[1], q[2] - o[2])

    ghost = build.kind == "ghost"
    shaman = build.kind == "shaman"
    thrower = build.kind == "thrower"

    # Legs.
    leg_top = {}
    knees = {}
    for side, sig in ((0, 1), (1, -1)):
        th = math.radians(pose.thigh[side])
        kn = math.radians(pose.thigh[side] - pose.knee[side])
        hip = (sig * 1.45, 0, 0)
        knee = _add(hip, (0, 5.6 * math.sin(th), -5.6 * math.cos(th)))
        ankle = _add(knee, (0, 5.0 * math.sin(kn), -5.0 * math.cos(kn)))
        toe = _add(ankle, (0, 1.6 * math.cos(kn), 1.6 * math.sin(kn) - 0.2))
        leg_top[side] = hip
        knees[side] = (knee, th)
        if ghost:
            continue
        cv.capsule(body(hip), body(knee), 1.2, 1.05, build.trousers, 2 + side)
        cv.capsule(body(knee), body(ankle), 1.05, 0.95, build.trousers, 2 + side)
        cv.capsule(body(ankle), body(toe), 1.0, 0.95, K.SHOES, 2 + side)

    # Torso: two side-by-side rounded columns, wide seen from the front, narrow from the side.
    if shaman:
        # Built like a villager's tunic, grown into a robe to below the knees whose two
        # halves follow the thighs, so the Shaman's legs step under it; a hem and a sash
        # in the tribe's light colour.
        cloth = Material(build.tunic.outline, *build.tunic.shades, thresholds=(0.18, 0.9))

        def robe(n, t, light):
            return (build.accent if t > 0.84 else cloth), light
        for sig in (1, -1):
            cv.capsule(upper((sig * 1.1, 0, 1.0)), upper((sig * 1.2, 0, 6.0)), 2.2, 2.2, cloth, 1)
        for side, sig in ((0, 1), (1, -1)):
            knee, th = knees[side]
            hem = _add(knee, (sig * 0.45, 0.6 * math.sin(th), -0.6 * math.cos(th)))
            cv.capsule(upper((sig * 1.1, 0, 1.0)), body(hem), 2.2, 2.15, cloth, 1, shader=robe)
        mid_knee = tuple(0.5 * (a + b) for a, b in zip(knees[0][0], knees[1][0]))
        cv.capsule(body((0, 0, 0)), body(_add(mid_knee, (0, 0, -0.4))), 2.2, 2.0, cloth, 1, shader=robe)
        cv.capsule(upper((-1.4, 0.0, 1.0)), upper((1.4, 0.0, 1.0)), 2.35, 2.35, build.accent, 1,
                   shader=lambda n, t, l: (build.accent, l) if abs(n[1]) < 0.45 else (None, l))
    elif ghost:
        for sig in (1, -1):
            cv.capsule(upper((sig * 1.1, 0, 6.0)), body((sig * 0.6, -1.0, -7.0)), 2.2, 1.4, K.GHOST, 1)
        cv.capsule(body((0, -1.5, -7.0)), body((0.8, -3.5, -12.0)), 1.4, 0.5, K.GHOST, 1)
    else:
        for sig in (1, -1):
            cv.capsule(upper((sig * 1.1, 0, 1.0)), upper((sig * 1.2, 0, 6.0)), 2.2, 2.2, build.tunic, 1)
            # Tunic skirt over the hips.
            cv.capsule(upper((sig * 1.1, 0, 1.0)), body((sig * 1.5, 0, -1.6)), 2.2, 2.3, build.tunic, 1)
        cv.capsule(upper((-1.4, 0.0, 1.0)), upper((1.4, 0.0, 1.0)), 2.35, 2.35, K.BELT, 1,
                   shader=lambda n, t, l: (K.BELT, l) if abs(n[1]) < 0.45 else (None, l))

    # Arms.
    hands = {}
    for side, sig in ((0, 1), (1, -1)):
        a_f, a_s, elbow = pose.arm[side]
        a, b, e = math.radians(a_f), math.radians(a_s), math.radians(a_f + elbow)
        sh = (sig * 3.15, 0, 5.6)
        d1 = (sig * math.sin(b), math.sin(a) * math.cos(b), -math.cos(a) * math.cos(b))
        el = _add(sh, _scale(d1, 3.6))
        d2 = (sig * math.sin(b) * 0.9, math.sin(e) * math.cos(b), -math.cos(e) * math.cos(b))
        n2 = math.sqrt(_dot(d2, d2))
        d2 = _scale(d2, 1 / n2)
        hd = _add(el, _scale(d2, 3.3))
        hands[side] = (upper(hd), upper(el), d2)
        sleeve = build.tunic
        g = 4 + side
        if ghost:
            cv.capsule(upper(sh), upper(el), 1.05, 0.95, K.GHOST, g)
            cv.capsule(upper(el), upper(hd), 0.95, 0.9, K.GHOST, g)
            continue
        cv.capsule(upper(sh), upper(el), 1.1, 1.0, sleeve, g)
        if shaman:
            cv.capsule(upper(el), upper(_add(el, _scale(d2, 2.0))), 1.15, 1.25, sleeve, g)
        else:
            cv.capsule(upper(el), upper(hd), 0.95, 0.9, K.SKIN, g)
        cv.sphere(upper(hd), 1.05, K.SKIN, g)

    # Head: skin in front, hair on the crown and at the back.
    hc = head_f((0, 0, 0))
    h_up = vec(head_f, (0, 0, 1))
    h_fw = vec(head_f, (0, 1, 0))
    h_rt = vec(head_f, (1, 0, 0))
    hs = math.sqrt(_dot(h_up, h_up))
    h_up, h_fw, h_rt = _scale(h_up, 1 / hs), _scale(h_fw, 1 / hs), _scale(h_rt, 1 / hs)
    head_r = 3.25 * s
    hair = build.hair
    helmet = K.METAL if thrower else None

    def head_shader(n, t, light):
        w = screen_to_world(n)
        up, fw = _dot(w, h_up), _dot(w, h_fw)
        if ghost:
            return K.GHOST, light
        if helmet is not None:
            if up > 0.38 or fw < -0.45:
                return helmet, light + 0.15
            if up > 0.22 or fw < -0.3:
                return helmet, light - 0.45
        if shaman:
            if up > 0.55 or fw < -0.35:
                return hair, light
            return K.SKIN, light
        if up > 0.42 or fw < -0.3 or (fw < 0.1 and up > -0.2):
            return hair, light
        return K.SKIN, light

    cv.capsule(_add(hc, (0, 0, 0)), hc, head_r, head_r, K.SKIN, 6, shader=head_shader)
    if not ghost:
        for sig in (1, -1):
            eye = _add(hc, _scale(_add(_add(_scale(h_rt, sig * 0.36), _scale(h_fw, 0.86)), _scale(h_up, -0.05)), head_r))
            nx = _dot(_add(_scale(h_rt, sig * 0.36), _scale(h_fw, 0.86)), (0, math.cos(K_T), math.sin(K_T)))
            if nx > 0.12:
                cv.dot(eye, K.EYE)
    else:
        for sig in (1, -1):
            eye = _add(hc, _scale(_add(_add(_scale(h_rt, sig * 0.36), _scale(h_fw, 0.86)), _scale(h_up, -0.05)), head_r))
            nx = _dot(_add(_scale(h_rt, sig * 0.36), _scale(h_fw, 0.86)), (0, math.cos(K_T), math.sin(K_T)))
            if nx > 0.12:
                cv.dot(eye, K.GHOST_EYE)

    # Head band in the tribe's colour for tribe members.
    if False:
        def band(n, t, light):
            w = screen_to_world(n)
            up = _dot(w, h_up)
            if 0.18 < up < 0.5:
                return build.accent, light
            return None, light
        cv.capsule(hc, hc, head_r + 0.25, head_r + 0.25, build.accent, 6, shader=band)

    if shaman:
        _shaman_extras(cv, build, head_f, hands, pose, fwd)
    if thrower:
        _thrower_extras(cv, build, hands, pose, fwd)
    return cv


K_T = math.radians(28)


def _thrower_extras(cv, build, hands, pose, fwd):
    # A clay fire pot hanging from the right hand, flames licking out of its mouth.
    hand, elbow, d2 = hands[0]
    pot = _add(hand, (0, 0, -1.3))
    cv.sphere(pot, 1.75, K.CLAY, 8)
    cv.capsule(_add(pot, (0, 0, 1.2)), _add(pot, (0, 0, 1.2)), 1.2, 1.2, K.POT_MOUTH, 8)
    cv.sphere(hand, 1.0, K.SKIN, 9)
    if pose.pot:
        big = pose.pot == 2
        flame_mat = K.FLAME_MAT
        top = _add(pot, (fwd[0] * (2.5 if big else 0), fwd[1] * (2.5 if big else 0), 4.8 if big else 3.6))
        cv.capsule(_add(pot, (0, 0, 1.6)), top, 1.35 if big else 1.05, 0.35, flame_mat, 9)
        if big:
            cv.sphere(_add(top, (fwd[0] * 1.5, fwd[1] * 1.5, 0.5)), 1.3, flame_mat, 9)


def _unit(v):
    n = math.sqrt(_dot(v, v)) or 1.0
    return _scale(v, 1 / n)


def vec_between(a, b):
    return (b[0] - a[0], b[1] - a[1], b[2] - a[2])


def _shaman_extras(cv, build, head_f, hands, pose, fwd):
    glow = pose.glow
    # Headdress: a band in the tribe's light colour and three tall feathers standing
    # apart over it, the middle one white, the outer ones the tribe's colour with white
    # tips; swept back a little, so the crest shows from the side too.
    def band(n, t, light):
        w = screen_to_world(n)
        up = _dot(w, h_up)
        return (build.accent, light) if 0.3 < up < 0.56 else (None, light)
    hc = head_f((0, 0, 0))
    h_up = _unit(vec_between(head_f((0, 0, 0)), head_f((0, 0, 1))))
    cv.capsule(hc, hc, 3.25 * build.scale + 0.3, 3.25 * build.scale + 0.3, build.accent, 7, shader=band)
    for k, ang in enumerate((-34, 0, 34)):
        a = math.radians(ang)
        base = head_f((math.sin(a) * 2.3, -0.8, 2.2 + math.cos(a) * 0.8))
        top = head_f((math.sin(a) * 4.6, -2.0, 2.7 + math.cos(a) * 3.8))
        mid = tuple(b + (t - b) * 0.55 for b, t in zip(base, top))
        if k == 1:
            cv.capsule(base, top, 0.8, 0.6, K.FEATHER_TIP, 10 + k)
        else:
            cv.capsule(base, mid, 0.8, 0.72, build.accent, 10 + k)
            cv.capsule(mid, top, 0.72, 0.5, K.FEATHER_TIP, 10 + k)
    # Staff in the right hand, upright, with a jewel on top.
    hand, elbow, d2 = hands[0]
    a = math.radians(pose.staff)
    up = (fwd[0] * math.sin(a), fwd[1] * math.sin(a), math.cos(a))
    # Raised high, the staff is held nearer its head so it never pokes above the crest.
    from render3d import project
    length = 9.5 * build.scale
    jewel_r = 1.35 + 0.3 * glow
    while length > 2.0 and project(_add(hand, _scale(up, length + 1.0)), cv.ground)[1] - jewel_r - 1.0 < -16.2:
        length -= 0.25
    top = _add(hand, _scale(up, length))
    bottom = _add(hand, _scale(up, -(17.0 * build.scale - length)))
    # Wood below the hand, bound in the tribe's colour above it.
    grip = (17.0 * build.scale - length) / (17.0 * build.scale)
    cv.capsule(bottom, top, 0.62, 0.62, K.WOOD, 8,
               shader=lambda n, t, l: ((build.accent if t > grip + 0.12 and (t > 0.78 or int(t * 40) % 3 == 0) else K.WOOD), l))
    jewel = _add(top, _scale(up, 1.0))
    if glow:
        cv.sphere(jewel, jewel_r, Material(K.C(3, 5, 3), K.C(4, 5, 4), K.WHITE, K.WHITE, (-0.5, 0.2)), 9)
    else:
        cv.sphere(jewel, 1.35, build.accent, 9)
    cv.sphere(hand, 1.05, K.SKIN, 8)
