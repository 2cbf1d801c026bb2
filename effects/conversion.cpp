#include "effects/conversion.h"

#include <cmath>

#include "people/person.h"
#include "world/geometry.h"

namespace {
// What tunes the conversion spell and its particles. Odds are draws of 0-32767 the
// thing needs to beat; lifetimes are ticks or steps; speeds pixels per tick.
struct ConversionTuning {
    int spellFlightTicks = 12;     // the spell flies for this many updates
    int spellLastConvertAge = 17;  // last age at which people in reach are taken
    int spellIdleAge = 18;         // one quiet update before the spell ends
    float spellReach = 80.0f;      // conversion radius in pixels
    int takeOdds = 20000;          // before the last converting tick, a person in reach is taken on this
    int throwerOdds = 30000;       // the odd one taken becomes a fire thrower
    int spellLastStep = 5;         // the spell's last picture
    int spellSparkles = 10;        // sparkles a tick
    int sparkleSpread = 30;        // every burst of sparkles: speeds scattered over this square
    double sparkleDrift = 0.1;     // ... scaled so
    int ringMotes = 10;            // motes a tick in the ring round the stopped spell
    int ringRadius = 68;           // ... its radius, plus the spell's age
    float ringMoteSpeed = 3.0f;    // ... the motes' speed along the ring
    int ringTurnSpread = 30;       // ... each a full turn over a draw up to this apart
    float moteTurn = 0.05f;        // a swirl mote's turn, radians per tick
    int moteSparks = 2;            // sparks a mote sheds each tick
    double moteSparkDrift = 0.2;   // ... their speeds scaled so
    int moteLastStep = 5;          // the mote's last picture
    int sparkleAgeStep = 3276;     // a sparkle starts aged a draw over this
    float sparkleSpin = 0.2f;      // radians per tick, one more on a coin toss
    int sparkleLastAge = 15;       // a sparkle's life
    int sparkleLastStep = 9;       // its last colour step
    int sparkleColours = 4;        // colour variants
    int sparkStartAge = 7;         // a spark starts aged a draw below this
    int sparkLastAge = 14;         // a spark's life
    int sparkLastStep = 5;         // its last colour step
    int sparkJitter = 2;           // after its first tick it jitters by -1 to 1 pixels a tick
};
constexpr ConversionTuning kTuning{};
}  // namespace

// ---------------------------------------------------------------------------
// CConvertSpell: flies, stops, and for six ticks converts unaligned people in reach.

CConvertSpell::CConvertSpell(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = kEffectConvertSpell;
    Init();
}

void CConvertSpell::Update() {
    if (age > kTuning.spellIdleAge) {
        dead = true;
        CProjectile::Update();
        return;
    }
    if (age < kTuning.spellFlightTicks) {
        x += vx;
        y += vy;
        CProjectile::Update();
        return;
    }
    if (age == kTuning.spellIdleAge) {
        CProjectile::Update();
        return;
    }
    CWorld* w = World();
    for (int i = 0; i < kMaxPeople; ++i) {
        CPerson* p = w->people[i];
        if (!p || p->tribe != 0) continue;
        if (!(std::sqrt(static_cast<double>(DistanceSquared(x, y, p->x, p->y))) < kTuning.spellReach)) continue;
        // Until the last converting tick only some of the people in reach are taken.
        const int r1 = Rand15();
        if (r1 <= kTuning.takeOdds && age < kTuning.spellLastConvertAge) continue;
        const int r2 = Rand15();
        if (r2 > kTuning.throwerOdds) {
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
    if (step > kTuning.spellLastStep) step = 0;
    frame = kFrameGlowFirst + step;
    CWorld* w = World();
    for (int k = 0; k < kTuning.spellSparkles; ++k) {
        const Scatter s = RandomScatter(kTuning.sparkleSpread);
        w->CreateEffect(kEffectSparkle, x + vx, y + vy, static_cast<float>(s.x * kTuning.sparkleDrift),
                        static_cast<float>(s.y * kTuning.sparkleDrift), 0, 0);
    }
    if (age >= kTuning.spellFlightTicks) {
        // The ring: motes at random points of a circle round the spell, moving along
        // its tangent. The turns accumulate from one mote to the next.
        const float radius = static_cast<float>(age + kTuning.ringRadius);
        float px = 0.0f, py = radius;
        float qx = kTuning.ringMoteSpeed, qy = 0.0f;
        for (int k = 0; k < kTuning.ringMotes; ++k) {
            const float t = RandomFloat(kTuning.ringTurnSpread);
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
    RotateVector(vx, vy, kTuning.moteTurn);
    CProjectile::Update();
}

void CSwirlMote::Draw(int rect[4]) {
    CWorld* w = World();
    for (int k = 0; k < kTuning.moteSparks; ++k) {
        const Scatter s = RandomScatter(kTuning.sparkleSpread);
        w->CreateEffect(kEffectSpark, x, y, static_cast<float>(s.x * kTuning.moteSparkDrift),
                        static_cast<float>(s.y * kTuning.moteSparkDrift), 1, 0);
    }
    frame = kFrameGlowFirst + step;
    step += 1;
    if (step > kTuning.moteLastStep) dead = true;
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
    age = Rand15() / kTuning.sparkleAgeStep;
    const int r = Rand15();
    const int k = Rand15() / kPersonTuning.coinToss;
    spin = r > kPersonTuning.coinToss ? -kTuning.sparkleSpin - static_cast<float>(k)
                                      : kTuning.sparkleSpin + static_cast<float>(k);
    param = RandomInt(kTuning.sparkleColours);
}

void CSparkle::Update() {
    x += vx;
    y += vy;
    RotateVector(vx, vy, spin);
    if (age > kTuning.sparkleLastAge) dead = true;
    CProjectile::Update();
}

void CSparkle::Draw(int rect[4]) {
    if (step < kTuning.sparkleLastStep && beat == 0) step += 1;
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
    age = RandomInt(kTuning.sparkStartAge);
    step = Rand15() > kPersonTuning.coinToss ? 1 : 0;
}

void CSpark::Update() {
    x += vx;
    y += vy;
    // After the first tick the creator's velocity gives way to a random jitter.
    vx = static_cast<float>(RandomInt(kTuning.sparkJitter) - 1);
    vy = static_cast<float>(RandomInt(kTuning.sparkJitter) - 1);
    if (age > kTuning.sparkLastAge) dead = true;
    CProjectile::Update();
}

void CSpark::Draw(int rect[4]) {
    if (beat == 0 && step < kTuning.sparkLastStep) step += 1;
    // Tribes 1-3 their own colour; anything else tribe 4's.
    frame = kFrameSparkFirst[param >= 1 && param <= 3 ? param - 1 : 3] + step;
    CProjectile::Draw(rect);
}
