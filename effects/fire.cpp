#include "effects/fire.h"

#include "people/person.h"
#include "world/geometry.h"

namespace {
// What tunes the fire effects: lifetimes in ticks or steps, speeds in pixels per tick.
struct FireTuning {
    int flightTicks = 30;                     // a fireball explodes after this many flying updates
    int blastAge = 31;                        // the update at this age applies the blast
    float reach2 = 225.0f;                    // squared distance of a hit and of the blast (15 px)
    int blastWounds = 2;                      // what the blast does to each person in reach
    int trailPuffs = 5;                       // puffs per flying tick, along the next tick's stretch
    int trailSpread = 20;                     // ... their speeds scattered over this square
    double trailDrift = 0.05;                 // ... scaled so
    double trailSpacing = 0.2;                // ... a fifth of the stretch apart
    int missSpread = 10;                      // a miss sets the ground alight within this square
    float missBelow = 5.0f;                   // ... a little below the burst
    int missFlames = 2;                       // ... sending up this many flames a tick
    int burstLastStep = 5;                    // the burst's last picture
    int trailLastStep = 6;                    // a trail puff's last step
    int flameLastStep = 3;                    // a flame's last picture
    int groundStartSpread = 20;               // a ground fire's age starts anywhere below this
    int groundLastAge = 60;                   // and it burns out after this age
    int flameSpread = 8;                      // flames rise from anywhere this wide
    double flameRise = 2;                     // ... at least this fast
    double flameRiseSpread = 6.10351562e-05;  // ... and up to two more (a draw of 0-32767 times this)
};
constexpr FireTuning kTuning{};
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
    if (age < kTuning.flightTicks) {
        x += vx;
        y += vy;
        if (const CPerson* p = w->PersonAt(target); p && p->DistanceSquared(x, y) < kTuning.reach2) {
            age = kTuning.flightTicks;
            hitTarget = true;
        }
        // Five puffs along the stretch the fireball covers next tick.
        float ox = 0.0f, oy = 0.0f;
        for (int k = 0; k < kTuning.trailPuffs; ++k) {
            const Scatter s = RandomScatter(kTuning.trailSpread);
            w->CreateEffect(kEffectFireTrail, x + ox, y + oy, static_cast<float>(s.x * kTuning.trailDrift),
                            static_cast<float>(s.y * kTuning.trailDrift), 0, 0);
            ox = static_cast<float>(ox + kTuning.trailSpacing * vx);
            oy = static_cast<float>(oy + kTuning.trailSpacing * vy);
        }
        CProjectile::Update();
        return;
    }
    if (!hitTarget) {
        // A miss burns on the ground a little below the burst.
        const Scatter s = RandomScatter(kTuning.missSpread);
        w->CreateEffect(kEffectGroundFire, x + static_cast<float>(s.x), y + static_cast<float>(s.y) + kTuning.missBelow,
                        0, 0, kTuning.missFlames, 0);
    }
    if (age == kTuning.blastAge) {
        for (int i = 0; i < kMaxPeople; ++i) {
            CPerson* p = w->people[i];
            if (!p) continue;
            // Shamans, the dying, the unaligned and the thrower's own tribe are spared.
            if (p->kind == kKindShaman || p->state == kStateDying || p->state == kStateSpiritRising) continue;
            if (p->tribe <= 0 || p->tribe == param) continue;
            if (!(p->DistanceSquared(x, y) < kTuning.reach2)) continue;
            if (p->state == kStateLiningUp) LeaveLineUp(w, *p);  // thrown out of its line-up place
            p->KnockBack(kTuning.blastWounds);
        }
    }
    CProjectile::Update();
}

void CFireball::Draw(int rect[4]) {
    if (age < kTuning.flightTicks) {
        frame = kFrameFireballFirst;
    } else {
        frame = kFrameBurstFirst + step;
        step += 1;
        if (step > kTuning.burstLastStep) dead = true;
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
    if (step > kTuning.trailLastStep) dead = true;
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
    if (step > kTuning.flameLastStep) dead = true;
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
    age = RandomInt(kTuning.groundStartSpread);  // a random start staggers how long fires burn
}

void CGroundFire::Update() {
    x += vx;
    y += vy;
    CWorld* w = World();
    for (int k = 0; k < param; ++k) {
        const float fx = RandomFloat(kTuning.flameSpread) - static_cast<float>(kTuning.flameSpread / 2);
        const int r = Rand15();
        w->CreateEffect(kEffectFlame, x + fx, y, 0,
                        static_cast<float>(-(r * kTuning.flameRiseSpread + kTuning.flameRise)), 0, 0);
    }
    if (age > kTuning.groundLastAge) dead = true;
    CProjectile::Update();
}

void CGroundFire::Draw(int rect[4]) {
    frame = kFrameGroundFireFirst;
    CProjectile::Draw(rect);
}
