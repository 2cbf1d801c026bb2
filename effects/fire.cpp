#include "effects/fire.h"

#include "people/person.h"
#include "world/geometry.h"

namespace {
constexpr int kFireballFlightTicks = 30;  // a fireball explodes after this many flying updates
constexpr int kFireballBlastAge = 31;     // the update at this age applies the blast
constexpr float kFireballReach = 225.0f;  // squared distance of a hit and of the blast (15 px)
}  // namespace

// ---------------------------------------------------------------------------
// CFireball: straight flight with a trail, then a six-frame burst whose blast knocks
// back people of other tribes; a miss also sets the ground alight.

CFireball::CFireball(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v), hitTarget(false) {
    kind = kEffectFireball;
    Init();
}

void CFireball::Init() {
    CProjectile::Init();
    hitTarget = false;
}

void CFireball::Update() {
    CWorld* w = World();
    if (age < kFireballFlightTicks) {
        x += vx;
        y += vy;
        if (const CPerson* p = w->PersonAt(target); p && p->DistanceSquared(x, y) < kFireballReach) {
            age = kFireballFlightTicks;
            hitTarget = true;
        }
        // Five puffs along the stretch the fireball covers next tick.
        float ox = 0.0f, oy = 0.0f;
        for (int k = 0; k < 5; ++k) {
            const Scatter s = RandomScatter(20);
            w->CreateEffect(kEffectFireTrail, x + ox, y + oy, static_cast<float>(s.x * 0.05),
                            static_cast<float>(s.y * 0.05), 0, 0);
            ox = static_cast<float>(ox + 0.2 * vx);
            oy = static_cast<float>(oy + 0.2 * vy);
        }
        CProjectile::Update();
        return;
    }
    if (!hitTarget) {
        // A miss burns on the ground a little below the burst.
        const Scatter s = RandomScatter(10);
        w->CreateEffect(kEffectGroundFire, x + static_cast<float>(s.x), y + static_cast<float>(s.y) + 5.0f, 0, 0, 2, 0);
    }
    if (age == kFireballBlastAge) {
        for (int i = 0; i < kMaxPeople; ++i) {
            CPerson* p = w->people[i];
            if (!p) continue;
            // Shamans, the dying, the unaligned and the thrower's own tribe are spared.
            if (p->kind == kKindShaman || p->state == kStateDying || p->state == kStateSpiritRising) continue;
            if (p->tribe <= 0 || p->tribe == param) continue;
            if (!(p->DistanceSquared(x, y) < kFireballReach)) continue;
            if (p->state == kStateLiningUp) LeaveLineUp(w, *p);  // thrown out of its line-up place
            p->KnockBack(2);
        }
    }
    CProjectile::Update();
}

void CFireball::Draw(int rect[4]) {
    if (age < kFireballFlightTicks) {
        frame = kFrameFireballFirst;
    } else {
        frame = kFrameBurstFirst + step;
        step += 1;
        if (step > 5) dead = true;
    }
    CProjectile::Draw(rect);
}

// ---------------------------------------------------------------------------
// CFireTrail: a puff behind the fireball that fades through seven frames.

CFireTrail::CFireTrail(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = kEffectFireTrail;
    Init();
}

void CFireTrail::Update() {
    x += vx;
    step += 1;
    y += vy;
    if (step > 6) dead = true;
    CProjectile::Update();
}

void CFireTrail::Draw(int rect[4]) {
    frame = kFrameFireTrailFirst + step - 1;  // step is 1-6 when drawn
    CProjectile::Draw(rect);
}

// ---------------------------------------------------------------------------
// CFlame: a tongue of fire rising from a ground fire, one frame every third tick.

CFlame::CFlame(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = kEffectFlame;
    Init();
}

void CFlame::Init() {
    CProjectile::Init();
    step = 0;
}

void CFlame::Update() {
    x += vx;
    y += vy;
    CProjectile::Update();
}

void CFlame::Draw(int rect[4]) {
    frame = kFrameFlameFirst + step;
    if (beat == 0) step += 1;
    if (step > 3) dead = true;
    CProjectile::Draw(rect);
}

// ---------------------------------------------------------------------------
// CGroundFire: burns where a fireball missed, sending up flames every tick.

CGroundFire::CGroundFire(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = kEffectGroundFire;
    Init();
}

void CGroundFire::Init() {
    CProjectile::Init();
    frame = kFrameGroundFireFirst;
    age = RandomInt(20);  // a random start staggers how long fires burn
}

void CGroundFire::Update() {
    x += vx;
    y += vy;
    CWorld* w = World();
    for (int k = 0; k < param; ++k) {
        const float fx = RandomFloat(8) - 4.0f;
        const int r = Rand15();
        w->CreateEffect(kEffectFlame, x + fx, y, 0, static_cast<float>(-(r * 6.10351562e-05 + 2)), 0, 0);
    }
    if (age > 60) dead = true;
    CProjectile::Update();
}

void CGroundFire::Draw(int rect[4]) {
    frame = kFrameGroundFireFirst;
    CProjectile::Draw(rect);
}
