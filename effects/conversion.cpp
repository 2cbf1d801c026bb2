#include "effects/conversion.h"

#include <cmath>

#include "people/person.h"
#include "world/geometry.h"

namespace {
constexpr int kSpellFlightTicks = 12;     // the spell flies for this many updates
constexpr int kSpellLastConvertAge = 17;  // last age at which people in reach are taken
constexpr int kSpellIdleAge = 18;         // one quiet update before the spell ends
constexpr float kSpellReach = 80.0f;      // conversion radius in pixels

}  // namespace

// ---------------------------------------------------------------------------
// CConvertSpell: flies, stops, and for six ticks converts unaligned people in reach.

CConvertSpell::CConvertSpell(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = kEffectConvertSpell;
    Init();
}

void CConvertSpell::Update() {
    if (age > kSpellIdleAge) {
        dead = true;
        CProjectile::Update();
        return;
    }
    if (age < kSpellFlightTicks) {
        x += vx;
        y += vy;
        CProjectile::Update();
        return;
    }
    if (age == kSpellIdleAge) {
        CProjectile::Update();
        return;
    }
    CWorld* w = World();
    for (int i = 0; i < kMaxPeople; ++i) {
        CPerson* p = w->people[i];
        if (!p || p->tribe != 0) continue;
        if (!(std::sqrt(static_cast<double>(DistanceSquared(x, y, p->x, p->y))) < kSpellReach)) continue;
        // Until the last converting tick only some of the people in reach are taken.
        const int r1 = Rand15();
        if (r1 <= 20000 && age < kSpellLastConvertAge) continue;
        const int r2 = Rand15();
        if (r2 > 30000) {
            // The odd one is replaced on the spot by a fire thrower of the caster's tribe.
            const float oldX = p->x, oldY = p->y;
            delete p;
            w->people[i] = nullptr;
            w->CreatePerson(kKindFireThrower, oldX, oldY, param);
        } else {
            p->JoinTribe(param);
        }
    }
    CProjectile::Update();
}

void CConvertSpell::Draw(int rect[4]) {
    step += 1;
    if (step > 5) step = 0;
    frame = kFrameGlowFirst + step;
    CWorld* w = World();
    for (int k = 0; k < 10; ++k) {
        const Scatter s = RandomScatter(30);
        w->CreateEffect(kEffectSparkle, x + vx, y + vy, static_cast<float>(s.x * 0.1), static_cast<float>(s.y * 0.1), 0,
                        0);
    }
    if (age >= kSpellFlightTicks) {
        // The ring: motes at random points of a circle round the spell, moving along
        // its tangent. The turns accumulate from one mote to the next.
        const float radius = static_cast<float>(age + 68);
        float px = 0.0f, py = radius;
        float qx = 3.0f, qy = 0.0f;
        for (int k = 0; k < 10; ++k) {
            const float t = RandomFloat(30);
            if (t == 0.0f) continue;  // the turn would be infinite: no mote this time
            const float angle = static_cast<float>(6.28319263 / t);
            RotateVector(px, py, angle);
            RotateVector(qx, qy, angle);
            w->CreateEffect(kEffectSwirlMote, x + px, y + py, qx, qy, 0, 0);
        }
    }
    CProjectile::Draw(rect);
}

// ---------------------------------------------------------------------------
// CSwirlMote: curves round in a circle, shedding sparks, for six frames.

CSwirlMote::CSwirlMote(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = kEffectSwirlMote;
    Init();
}

void CSwirlMote::Update() {
    x += vx;
    y += vy;
    RotateVector(vx, vy, 0.05f);
    CProjectile::Update();
}

void CSwirlMote::Draw(int rect[4]) {
    CWorld* w = World();
    for (int k = 0; k < 2; ++k) {
        const Scatter s = RandomScatter(30);
        w->CreateEffect(kEffectSpark, x, y, static_cast<float>(s.x * 0.2), static_cast<float>(s.y * 0.2), 1, 0);
    }
    frame = kFrameGlowFirst + step;
    step += 1;
    if (step > 5) dead = true;
    CProjectile::Draw(rect);
}

// ---------------------------------------------------------------------------
// CSparkle: spins along a curling path in one of five colours.

CSparkle::CSparkle(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v), spin(0.0f) {
    kind = kEffectSparkle;
    Init();
}

void CSparkle::Init() {
    CProjectile::Init();
    age = Rand15() / 3276;
    const int r = Rand15();
    const int k = Rand15() / 16384;
    spin = r > 16384 ? -0.2f - static_cast<float>(k) : 0.2f + static_cast<float>(k);
    param = RandomInt(4);
}

void CSparkle::Update() {
    x += vx;
    y += vy;
    RotateVector(vx, vy, spin);
    if (age > 15) dead = true;
    CProjectile::Update();
}

void CSparkle::Draw(int rect[4]) {
    if (step < 9 && beat == 0) step += 1;
    // The last step of colour 0 shows the frame after its run, as it always has.
    frame = kFrameSparkleFirst[param >= 0 && param <= 3 ? param : 3] + step;
    CProjectile::Draw(rect);
}

// ---------------------------------------------------------------------------
// CSpark: jitters up and to the left, shading through one of four colours.

CSpark::CSpark(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = kEffectSpark;
    Init();
}

void CSpark::Init() {
    CProjectile::Init();
    age = RandomInt(7);
    step = Rand15() > 16384 ? 1 : 0;
}

void CSpark::Update() {
    x += vx;
    y += vy;
    // After the first tick the creator's velocity gives way to a random jitter.
    vx = static_cast<float>(RandomInt(2) - 1);
    vy = static_cast<float>(RandomInt(2) - 1);
    if (age > 14) dead = true;
    CProjectile::Update();
}

void CSpark::Draw(int rect[4]) {
    if (beat == 0 && step < 5) step += 1;
    // Tribes 1-3 their own colour; anything else tribe 4's.
    frame = kFrameSparkFirst[param >= 1 && param <= 3 ? param - 1 : 3] + step;
    CProjectile::Draw(rect);
}
