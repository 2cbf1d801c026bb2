#include "people/shaman.h"

#include "effects/projectile.h"
#include "world/geometry.h"
#include "world/sound_bank.h"

namespace {
constexpr float kApproachTurn = 0.314159f;  // radians per tick toward a target
constexpr float kStationTurn = 0.15f;       // radians per tick on the way to the station
constexpr float kFacingTurn = 0.05f;        // radians per tick facing the middle
constexpr float kCastRange2 = 10000.0f;     // casting range, 100 px, squared
constexpr float kStationReach2 = 20.0f;     // close enough to the station, squared
constexpr float kThirtieth = 1.0f / 30.0f;  // a duel spell covers the offset in 30 ticks
constexpr int kConversionCast = 5;          // subState while the spell being cast converts
}  // namespace

CShaman::CShaman(float px, float py, int t, WorldView* v) : CPerson(px, py, t, v) {
    kind = kKindShaman;
    Init();
}

void CShaman::Station(const WorldView& v, int t, float* sx, float* sy, float* fx, float* fy) {
    const int W = v.width, H = v.height;
    switch (t) {
    case 1:
        *sx = 250;
        *sy = 250;
        *fx = 1;
        *fy = 1;
        break;
    case 2:
        *sx = static_cast<float>(W - 250);
        *sy = 220;
        *fx = -1;
        *fy = 1;
        break;
    case 3:
        *sx = static_cast<float>(W - 230);
        *sy = static_cast<float>(H - 250);
        *fx = -1;
        *fy = -1;
        break;
    default:
        *sx = 280;
        *sy = static_cast<float>(H - 230);
        *fx = 1;
        *fy = -1;
        break;
    }
}

void CShaman::Update() {
    CPerson::Update();

    vx = dirX * speed;
    vy = dirY * speed;
    x = x + vx;
    y = y + vy;
    const int W = view->width, H = view->height;
    if (x < 0) x = 0;
    if (x > W) x = static_cast<float>(W);
    if (y < 0) y = 0;
    if (y > H) y = static_cast<float>(H);

    const int armageddon = World()->armageddonState;
    if (armageddon == kArmageddonLineUp || armageddon == kArmageddonFight) {
        ArmageddonUpdate();
        return;
    }
    switch (state) {
    case kStateChoosingTarget: ChooseTarget(); break;
    case kStateIdle: Idle(); break;
    case kStatePausing: Pause(); break;
    case kStateApproaching:
    case kStateHeld:  // held by Armageddon's line-up: once released it checks its target as an approach does
        Approach();
        break;
    case kStateCasting: Cast(); break;
    default: break;
    }
}

void CShaman::ChooseTarget() {
    if (target != -1) {
        Enter(kStateIdle);
        return;
    }
    CPerson** people = World()->people;
    const int W = view->width, H = view->height;

    // The nearest unaligned person strictly inside the screen; the first one found
    // always counts, and among equal distances the lower slot wins.
    int chosen = -1;
    float best = 0;
    for (int i = 0; i < kMaxPeople; ++i) {
        const CPerson* p = people[i];
        if (!p || p == this || p->tribe != 0) continue;
        if (!(p->x > 0 && p->x < W && p->y > 0 && p->y < H)) continue;
        const float d2 = DistanceSquared(p->x, p->y);
        if (d2 < best || best == 0) {
            best = d2;
            chosen = i;
        }
    }
    if (chosen == -1) {
        Enter(kStateIdle);
        return;
    }

    // A rival Shaman as near or nearer keeps the person; a farther one loses it and
    // has to choose again. Every rival is settled, even after this one has yielded.
    const CPerson* prey = people[chosen];
    bool yielded = false;
    for (int i = 0; i < kMaxPeople; ++i) {
        CPerson* rival = people[i];
        if (!rival || rival == this || rival->kind != kKindShaman || rival->target != chosen) continue;
        if (rival->DistanceSquared(prey->x, prey->y) <= best) {
            yielded = true;
        } else {
            rival->target = -1;
            rival->Enter(kStateChoosingTarget);
        }
    }
    if (!yielded) {
        target = chosen;
        Enter(kStateApproaching);
    }
}

void CShaman::Idle() {
    speed = 0;
    if (Rand15() > 28000) {
        Enter(kStatePausing, RandomInt(10) + 10);
        return;
    }
    if (timer == 0 && Rand15() > 28000) Enter(kStateChoosingTarget);
}

void CShaman::Pause() {
    if (timer == 0) Enter(kStateChoosingTarget);
}

void CShaman::Approach() {
    const CPerson* prey = World()->PersonAt(target);
    if (!prey || prey->tribe != 0) {
        Enter(kStateIdle);
        target = -1;
        return;
    }
    const float dx = prey->x - x, dy = prey->y - y;
    const float d2 = DistanceSquared(prey->x, prey->y);
    const double r = HeadingDifference(dx, dy, dirX, dirY);

    // No dead zone: the Shaman zig-zags about the line to its target.
    if (r > 0)
        RotateVector(dirX, dirY, -kApproachTurn);
    else if (r < 0)
        RotateVector(dirX, dirY, kApproachTurn);

    speed = d2 > kCastRange2 ? kWalkSpeed : 0.0f;

    // Within 100 px and facing the target within 30 degrees: raise the hands.
    if (d2 < kCastRange2 && timer == 0 && (r > 150 || r < -150)) {
        Enter(kStateCasting, 20);
        subState = kConversionCast;
        cycle = 0;
        anim = 0;
        speed = 0;
    }
}

void CShaman::Cast() {
    if (anim == 2) ReleaseSparkles();
    if (timer != 0) return;
    if (subState == kConversionCast) {
        World()->CreateEffect(kEffectConvertSpell, x, y - 5, dirX * 10, dirY * 10, tribe, target);
        World()->PlaySoundEffect(Rand15() > 20000 ? kSoundConvertSpell : kSoundConvert2);
    }
    Enter(kStateIdle, 30);
    target = -1;
    anim = 0;
}

void CShaman::ReleaseSparkles() {
    for (int i = 0; i < 10; ++i) {
        const Scatter s = RandomScatter(30);
        World()->CreateEffect(kEffectSparkle, x, y - 15, static_cast<float>(s.x) * 0.1f, static_cast<float>(s.y) * 0.1f,
                              0, 0);
    }
}

void CShaman::ArmageddonUpdate() {
    float sx, sy, fx, fy;
    Station(*view, tribe, &sx, &sy, &fx, &fy);
    const float dx = sx - x, dy = sy - y;
    if (DistanceSquared(sx, sy) > kStationReach2) {
        // No turn for r <= -165 but one for r >= 165: the Shaman weaves on its way.
        const double r = HeadingDifference(dx, dy, dirX, dirY);
        if (r > 0 && r < 165)
            RotateVector(dirX, dirY, -kStationTurn);
        else if (r > -165)
            RotateVector(dirX, dirY, kStationTurn);
        speed = kWalkSpeed;
        return;
    }

    const double rf = HeadingDifference(fx, fy, dirX, dirY);
    if (rf > 0 && rf < 170)
        RotateVector(dirX, dirY, -kFacingTurn);
    else if (rf > -170)
        RotateVector(dirX, dirY, kFacingTurn);

    if (World()->armageddonState == kArmageddonLineUp) {
        // Re-drawn every tick, so the fight opens with a full wait.
        speed = 0;
        timer = RandomInt(30) + 40;
        return;
    }

    // The casting pose covers the last twenty ticks of each wait.
    Enter(timer >= 20 ? kStateIdle : kStateCasting);
    if (timer == 0) {
        anim = 0;
        timer = RandomInt(30) + 40;
        CastAtRival();
    }
    if (anim > 1) ReleaseSparkles();
    speed = 0;
}

void CShaman::CastAtRival() {
    // The first other Shaman is taken; each later one replaces it on a coin toss.
    CPerson** people = World()->people;
    int victim = -1;
    for (int i = 0; i < kMaxPeople; ++i) {
        const CPerson* p = people[i];
        if (!p || p == this || p->kind != kKindShaman) continue;
        if (victim == -1 || Rand15() > 16384) victim = i;
    }
    if (victim == -1) return;

    const float dx = people[victim]->x - x, dy = people[victim]->y - y;
    if (RandomInt(10) <= 2) {
        World()->PlaySoundEffect(kSoundLightning);
        const int c = RandomInt(6);
        const int e = RandomInt(6);
        World()->CreateEffect(kEffectLightning, x, y - 10, dx * kThirtieth + e - 3, dy * kThirtieth + c - 3, tribe,
                              victim);
    } else {
        World()->PlaySoundEffect(kSoundFireCast);
        World()->CreateEffect(kEffectFireball, x, y, dx * kThirtieth, dy * kThirtieth, tribe, victim);
    }
}

void CShaman::Draw(int rect[4]) {
    if (speed > 0 && state != kStatePausing && state != kStateCasting) {
        // The walk advances every other tick.
        if (toggle == 1) {
            anim = anim + 1;
            if (anim > 3) anim = 0;
        }
    } else if (state == kStatePausing) {
        anim = cycle < 5 ? 1 : 0;
    } else if (state == kStateCasting) {
        if ((cycle == 4 || cycle == 9) && anim < 2) anim = anim + 1;
    }

    // The pause's two pictures run forwards in every sector; its first is the still pose.
    const int s = DirectionSector(HeadingDegrees(dirX, dirY));
    const int pause = TribeFrameBase(kFrameShamanPauseFirst, tribe) + kFrameShamanPauseSteps * s;
    if (state == kStatePausing)
        frame = pause + anim;
    else if (state == kStateCasting)
        frame = SectorRunFrame(TribeFrameBase(kFrameShamanCastFirst, tribe), s, kFrameShamanCastSteps, anim);
    else if (state == kStateIdle || speed == 0)
        frame = pause;
    else
        frame = SectorRunFrame(TribeFrameBase(kFrameShamanWalkFirst, tribe), s, kFrameShamanWalkSteps, anim);

    CPerson::Draw(rect);
}
