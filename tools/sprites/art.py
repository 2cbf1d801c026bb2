"""What every frame shows: the poses of the people and the little effect pictures.

Each drawing function returns (image, anchor_x, anchor_y): the anchor is the pixel that
lands on the sprite's position when the saver draws the frame centred there.
"""
import math
import random

import colours as K
from figure import Build, Pose, SECTOR_HEADING, render_figure
from pixels import Image

# Ground line (the soles) below the anchor, per kind of figure.
GROUND_VILLAGER = 9.8
GROUND_THROWER = 10.3
GROUND_SHAMAN = 13.2
GROUND_DYING = 9.8


def _fig(build, sector, pose, ground):
    cv = render_figure(build, SECTOR_HEADING[sector], pose, ground)
    return cv.to_image(), cv.half, cv.half


# ---- villagers --------------------------------------------------------------------

def walk_pose(step):
    """Four steps: right foot forward, passing, left foot forward, passing. The back
    foot's heel comes up and the passing leg is lifted high, so the feet change height
    from step to step: seen from the front or the back, where the swing of the legs
    hardly shows, the walk still reads as stepping."""
    return [
        Pose(thigh=(24, -18), knee=(4, 30), arm=((-26, 10, 10), (26, 12, 24))),
        Pose(thigh=(-4, 44), knee=(2, 92), bob=0.6, arm=((-8, 8, 10), (8, 10, 14))),
        Pose(thigh=(-18, 24), knee=(30, 4), arm=((26, 12, 24), (-26, 10, 10))),
        Pose(thigh=(44, -4), knee=(92, 2), bob=0.6, arm=((8, 10, 14), (-8, 8, 10))),
    ][step]


def stand_pose():
    return Pose(arm=((0, 7, 10), (0, 7, 10)))


def gesture_pose(step):
    """Arms thrown up and waved: half up, high, wide, high with a little hop."""
    return [
        Pose(arm=((130, 24, 40), (130, 24, 40)), head=-8),
        Pose(arm=((165, 16, 20), (165, 16, 20)), bob=0.6, head=-12, thigh=(4, 4), knee=(10, 10)),
        Pose(arm=((150, 40, 0), (150, 40, 0)), head=-10),
        Pose(arm=((165, 26, 40), (165, 26, 40)), bob=0.6, head=-12, thigh=(4, 4), knee=(10, 10)),
    ][step]


def knocked_pose():
    return Pose(lean=-30, pitch=-8, thigh=(30, -5), knee=(10, 10), arm=((70, 30, 10), (80, 25, 20)), head=-20)


def punch_pose(step):
    if step == 0:  # guard: both fists up before the face
        return Pose(twist=-16, thigh=(18, -14), knee=(10, 10), lean=4,
                    arm=((30, 14, 105), (45, 14, 95)))
    # the blow: the right arm thrown straight out at shoulder height
    return Pose(twist=24, thigh=(24, -18), knee=(6, 14), lean=16,
                arm=((92, 0, 0), (10, 16, 110)))


def dying_pose(step):
    if step == 0:  # hit: knees give, arms fly up
        return Pose(drop=2.0, thigh=(20, 20), knee=(40, 40), lean=-22, arm=((130, 40, 20), (120, 45, 20)), head=-20)
    if step == 1:  # sinking backward onto the ground
        return Pose(drop=6.5, thigh=(70, 65), knee=(100, 95), pitch=-45, lean=-10,
                    arm=((-35, 30, 10), (-40, 25, 10)), head=15)
    return Pose(drop=9.4, thigh=(6, 16), knee=(8, 20), pitch=-86, arm=((25, 70, 20), (40, 60, 30)), head=0)


def villager(tribe, what, sector=0, step=0):
    b = Build(tribe)
    if what == "walk":
        return _fig(b, sector, walk_pose(step), GROUND_VILLAGER)
    if what == "stand":
        return _fig(b, sector, stand_pose(), GROUND_VILLAGER)
    # The fighting and cheering frames stand in rows two pixels taller: one more at the top.
    if what == "gesture":
        return _fig(b, sector, gesture_pose(step), GROUND_VILLAGER + 1)
    if what == "knock":
        return _fig(b, sector, knocked_pose(), GROUND_VILLAGER + 1)
    if what == "punch":
        return _fig(b, sector, punch_pose(step), GROUND_VILLAGER + 1)
    if what == "die":
        return _fig(b, sector, dying_pose(step), GROUND_DYING)
    if what == "wave":
        arms = [((150, 8, 40), (0, 7, 10)), ((172, 20, 10), (0, 7, 10)), ((160, 42, -20), (0, 7, 10))][step]
        return _fig(b, 0, Pose(arm=arms, head=-6), GROUND_VILLAGER)
    if what == "cheer":
        arms = [((150, 20, 40), (160, 30, 10)), ((172, 20, 10), (172, 20, 10)), ((160, 30, 10), (150, 20, 40))][step]
        return _fig(b, 0, Pose(arm=arms, head=-10, bob=0.8 if step == 1 else 0), GROUND_VILLAGER)
    raise ValueError(what)


def spirit(tribe):
    """A pale ghost with its arms raised, trailing a wisp instead of legs."""
    b = Build(tribe, "ghost")
    img, ax, ay = _fig(b, 0, Pose(arm=((150, 30, 20), (150, 30, 20)), bob=2.0, head=-10), GROUND_DYING - 8)
    # Soften it: every other pixel of the outline is dropped for a see-through edge.
    for y in range(img.height):
        for x in range(img.width):
            c = img.rows[y][x]
            if c == K.GHOST.outline and (x + y) % 2 == 0:
                img.rows[y][x] = K.GHOST_EDGE
    return img, ax, ay


# ---- the Shaman --------------------------------------------------------------------

def shaman(tribe, what, sector=0, step=0):
    b = Build(tribe, "shaman")
    staff_arm = (26, 4, 40)
    if what == "pause":
        if step == 0:
            p = Pose(arm=(staff_arm, (0, 8, 10)))
        else:  # resting: head bowed, free hand raised to the chin
            p = Pose(arm=(staff_arm, (40, 10, 110)), head=14)
    elif what == "walk":
        # The villagers' walk, a little shorter in the stride, the staff swinging with it.
        p = walk_pose(step)
        sw = [10, 0, -10, 0][step]
        p.thigh = tuple(0.85 * t for t in p.thigh)
        p.arm = ((26 + sw * 0.5, 4, 40), p.arm[1])
        p.staff = sw * 0.4
    elif what == "cast":
        p = cast_pose(step)
    else:
        raise ValueError(what)
    return _fig(b, sector, p, GROUND_SHAMAN)


def cast_pose(step):
    """Staff raised, raised high, thrust forward; the jewel glows brighter each step."""
    return [
        Pose(arm=((80, 4, 10), (90, 26, 30)), staff=4, glow=1, head=-8, lean=-4),
        Pose(arm=((130, 4, 0), (130, 30, 10)), staff=0, glow=2, head=-14, lean=-8),
        Pose(arm=((50, 4, 20), (60, 26, 30)), staff=12, glow=3, lean=6, thigh=(16, -10)),
    ][step]


# ---- the fire thrower -----------------------------------------------------------------

def thrower(tribe, what, sector=0, step=0):
    b = Build(tribe, "thrower")
    pot_arm = (28, 14, 30)
    if what == "walk":
        p = walk_pose(step)
        p.arm = (pot_arm, p.arm[1])
    elif what == "stand":
        p = Pose(arm=(pot_arm, (0, 7, 10)))
    elif what == "throw":
        if step == 0:  # wind-up: the pot swung back over the shoulder
            p = Pose(arm=((-128, 16, -30), (60, 14, 40)), lean=-8, twist=-28, thigh=(20, -18), knee=(8, 16), pot=1)
        elif step == 1:  # the fling: arm out, the fire leaving the pot
            p = Pose(arm=((95, 4, 0), (-20, 12, 20)), lean=14, twist=24, thigh=(24, -20), knee=(6, 16), pot=2)
        else:  # follow-through, the pot low and spent
            p = Pose(arm=((50, 8, 0), (-10, 10, 20)), lean=22, twist=30, thigh=(20, -22), knee=(6, 20), pot=0)
    else:
        raise ValueError(what)
    return _fig(b, sector, p, GROUND_THROWER)


# ---- effects ------------------------------------------------------------------------

def _canvas(w, h):
    return Image(w, h), w // 2, h // 2


def glow(step):
    """The glowing column: a bright core that swells and pulses over six frames."""
    widths = [12, 12, 14, 14, 16, 16]
    w = widths[step]
    img, ax, ay = _canvas(w, 36)
    half_h = [14, 15, 16, 17, 17, 17][step]
    radius = [2.6, 3.2, 3.9, 4.6, 5.4, 6.2][step]
    rng = random.Random(345 + step)
    for y in range(36):
        dy = (y - ay) / half_h
        if abs(dy) > 1.0:
            continue
        taper = math.sqrt(max(0.0, 1 - dy ** 4))
        for x in range(w):
            dx = (x - ax + 0.5 * (w % 2 == 0)) / max(0.8, radius * taper)
            d = abs(dx)
            wob = 0.12 * math.sin(y * 0.9 + step * 1.7)
            d += wob
            if d < 0.35:
                c = K.WHITE
            elif d < 0.62:
                c = K.C(4, 5, 4)
            elif d < 0.85:
                c = K.C(3, 5, 3)
            elif d < 1.05:
                c = K.GLOW_GREEN
            elif d < 1.3 and rng.random() < 0.45 - 0.2 * abs(dy):
                c = K.C(0, 4, 1)
            else:
                continue
            img.rows[y][x] = c
    # A few motes climbing around the column.
    for k in range(4 + step):
        x = rng.randrange(w)
        y = rng.randrange(36 - 2 * half_h + 2, 36 - (36 - 2 * half_h) // 2 - 2) if half_h < 18 else rng.randrange(2, 34)
        if img.rows[y][x] is None:
            img.rows[y][x] = K.C(4, 5, 4)
    return img, ax, ay


def _point(step, steps, core, mid, rim, w=4, h=5):
    """A small point of light that shrinks and dims as step goes on."""
    img, ax, ay = _canvas(w, h)
    t = step / max(1, steps - 1)
    if t < 0.2:
        shape = {(0, 0): core, (1, 0): mid, (-1, 0): mid, (0, 1): mid, (0, -1): mid,
                 (1, 1): rim, (-1, -1): rim, (1, -1): rim, (-1, 1): rim, (0, 2): rim, (0, -2): rim}
    elif t < 0.45:
        shape = {(0, 0): core, (1, 0): mid, (-1, 0): mid, (0, 1): mid, (0, -1): mid}
    elif t < 0.7:
        shape = {(0, 0): mid, (1, 0): rim, (0, 1): rim}
    elif t < 0.9:
        shape = {(0, 0): mid, (0, 1): rim}
    else:
        shape = {(0, 0): rim}
    for (dx, dy), c in shape.items():
        img.put(ax + dx, ay + dy, c)
    return img, ax, ay


SPARK_COLOURS = {
    1: (K.C(4, 5, 5), K.C(2, 3, 5), K.C(0, 2, 5)),
    2: (K.C(5, 5, 4), K.C(5, 2, 2), K.C(4, 0, 0)),
    3: (K.C(5, 5, 5), K.C(5, 5, 2), K.C(4, 3, 0)),
    4: (K.C(5, 5, 4), K.C(2, 5, 1), K.C(0, 3, 1)),
}


def spark(tribe, step):
    core, mid, rim = SPARK_COLOURS[tribe]
    return _point(step, 6, core, mid, rim)


SPARKLE_COLOURS = {
    0: (K.WHITE, K.C(4, 5, 5), K.C(2, 4, 5)),
    1: (K.WHITE, K.C(5, 3, 5), K.C(4, 1, 4)),
    2: (K.WHITE, K.C(5, 5, 2), K.C(5, 3, 0)),
    3: (K.WHITE, K.C(3, 5, 3), K.C(0, 4, 1)),
}


def sparkle(variant, step):
    """A twinkle: a little cross with a white heart, fading out over ten steps."""
    core, mid, rim = SPARKLE_COLOURS[variant]
    img, ax, ay = _canvas(5, 5)
    if step < 3:
        arm = 2 if step == 0 else (2 if step == 1 else 1)
        img.put(ax, ay, core)
        for k in range(1, arm + 1):
            c = mid if k == 1 else rim
            for dx, dy in ((k, 0), (-k, 0), (0, k), (0, -k)):
                img.put(ax + dx, ay + dy, c)
        if step == 1:
            for dx, dy in ((1, 1), (-1, -1), (1, -1), (-1, 1)):
                img.put(ax + dx, ay + dy, rim)
    elif step < 5:
        img.put(ax, ay, mid if step == 3 else core)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            img.put(ax + dx, ay + dy, rim)
    elif step < 7:
        img.put(ax, ay, mid)
        img.put(ax + (step % 2), ay - 1 + (step % 2), rim)
    else:
        img.put(ax, ay, rim if step < 9 else mid)
    return img, ax, ay


def ember(i):
    """Loose glowing specks (frames nobody draws keep something harmless)."""
    cols = [K.C(5, 3, 0), K.C(4, 1, 0), K.C(3, 0, 0), K.C(5, 4, 0)]
    img, ax, ay = _canvas(3, 5)
    img.put(ax, ay, cols[i % 4])
    if i % 2 == 0:
        img.put(ax, ay + 1, K.C(3, 0, 0))
    return img, ax, ay


def fireball():
    img, ax, ay = _canvas(5, 5)
    rows = ["_ooo_", "oyWyo", "oWWWo", "oyWyo", "_ooo_"]
    col = {"o": K.C(5, 2, 0), "y": K.C(5, 4, 0), "W": K.C(5, 5, 3)}
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch in col:
                img.put(x, y, col[ch])
    for x, y in ((0, 0), (4, 0), (0, 4), (4, 4)):
        pass
    return img, ax, ay


def trail(step):
    """Fire trail puffs 1-6: yellow and round at first, then orange, red and a wisp of smoke."""
    img, ax, ay = _canvas(5, 5)
    pal = [None, (K.C(5, 5, 2), K.C(5, 4, 0), K.C(5, 2, 0)), (K.C(5, 4, 0), K.C(5, 3, 0), K.C(4, 1, 0)),
           (K.C(5, 3, 0), K.C(5, 2, 0), K.C(3, 0, 0)), (K.C(5, 2, 0), K.C(4, 1, 0), K.C(3, 0, 0)),
           (K.C(4, 1, 0), K.C(3, 0, 0), K.C(2, 2, 2)), (K.C(3, 1, 0), K.C(2, 2, 2), K.C(2, 2, 2))][step]
    core, mid, rim = pal
    r = [0, 2.0, 1.8, 1.5, 1.2, 1.0, 0.7][step]
    for y in range(5):
        for x in range(5):
            d = math.hypot(x - ax, y - ay)
            if d <= r * 0.45:
                img.put(x, y, core)
            elif d <= r * 0.8:
                img.put(x, y, mid)
            elif d <= r + 0.2:
                img.put(x, y, rim)
    return img, ax, ay


def flame(step):
    """A rising tongue of flame: tall and yellow, then smaller, redder, and a last curl."""
    img, ax, ay = _canvas(4, 5)
    shapes = [
        ["_y__", "_yy_", "yWWy", "oWWo", "_oo_"],
        ["__y_", "_yy_", "_yWy", "oyyo", "_oo_"],
        ["____", "_o__", "_oy_", "_ooo", "__r_"],
        ["____", "____", "__r_", "_rr_", "____"],
    ]
    col = {"W": K.C(5, 5, 3), "y": K.C(5, 4, 0), "o": K.C(5, 2, 0), "r": K.C(3, 0, 0)}
    for y, r in enumerate(shapes[step]):
        for x, ch in enumerate(r):
            if ch in col:
                img.put(x, y, col[ch])
    return img, ax, ay


def ground_fire():
    """Glowing coals with a lick of flame: where a missed fireball lands."""
    img, ax, ay = _canvas(5, 5)
    rows = ["__y__", "_yWo_", "oyWyo", "roorr", "_rDr_"]
    col = {"W": K.C(5, 5, 3), "y": K.C(5, 4, 0), "o": K.C(5, 2, 0), "r": K.C(4, 0, 0), "D": K.C(2, 1, 0)}
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch in col:
                img.put(x, y, col[ch])
    return img, ax, ay


def burst(step):
    """The fireball's explosion: a white flash that swells into a ring of fire, then smoke."""
    widths = [26, 28, 30, 32, 32, 32]
    w, h = widths[step], 29
    img, ax, ay = _canvas(w, h)
    rng = random.Random(1173 + step)
    outer = [6.0, 8.8, 11.0, 12.4, 13.2, 13.6][step]
    hollow = [0.0, 0.0, 3.5, 7.0, 9.5, 11.5][step]
    hot = [K.WHITE, K.C(5, 5, 3), K.C(5, 5, 2), K.C(5, 4, 0), K.C(5, 3, 0), K.C(5, 2, 0), K.C(4, 1, 0), K.C(3, 0, 0)]
    shift = [0, 0, 1, 2, 3, 4][step]
    # Ragged edge: the radius wobbles with the angle.
    wob = [rng.uniform(-1.0, 1.0) for _ in range(16)]

    def radius(ang, base):
        k = (ang / (2 * math.pi)) * 16
        i = int(k) % 16
        f = k - int(k)
        return base + 0.9 * (wob[i] * (1 - f) + wob[(i + 1) % 16] * f)

    for y in range(h):
        for x in range(w):
            dx, dy = x - ax + 0.5 * (w % 2 == 0), (y - ay) * 1.08
            d = math.hypot(dx, dy)
            ang = math.atan2(dy, dx) % (2 * math.pi)
            r_out = radius(ang, outer)
            if d > r_out:
                continue
            if step == 5:
                continue
            if d < hollow - 0.8:
                if step >= 2 and rng.random() < 0.25 - 0.04 * step:
                    img.put(x, y, K.C(4, 1, 0) if step < 4 else K.C(3, 0, 0))
                continue
            # 0 at the inside of the fire, 1 at its outer edge
            t = (d - hollow) / max(1.0, r_out - hollow)
            k = int(t * 4.2) + shift
            if step <= 1:
                k = int((d / r_out) ** 1.5 * 5.5)
            img.put(x, y, hot[max(0, min(len(hot) - 1, k))])
    # Smoke puffs drifting up in the last frames.
    if step >= 3:
        for _ in range(4 + 2 * step + (6 if step == 5 else 0)):
            a = rng.uniform(0, 2 * math.pi)
            rr = rng.uniform(outer * 0.5, outer * 0.95)
            cx, cy = ax + math.cos(a) * rr, ay + math.sin(a) * rr * 0.9 - (step - 3)
            size = rng.uniform(1.0, 2.0 if step < 5 else 2.3)
            shade = K.C(2, 2, 2) if step < 5 else K.C(1, 1, 1)
            for y in range(int(cy - 3), int(cy + 4)):
                for x in range(int(cx - 3), int(cx + 4)):
                    if math.hypot(x - cx, y - cy) <= size:
                        img.put(x, y, shade if math.hypot(x - cx + 0.7, y - cy + 0.7) > size * 0.6 else K.C(3, 3, 3))
        if step == 5:
            for _ in range(10):
                a = rng.uniform(0, 2 * math.pi)
                rr = rng.uniform(outer * 0.6, outer)
                img.put(int(ax + math.cos(a) * rr), int(ay + math.sin(a) * rr * 0.9), K.C(5, 2, 0) if rng.random() < 0.5 else K.C(4, 1, 0))
    return img, ax, ay
