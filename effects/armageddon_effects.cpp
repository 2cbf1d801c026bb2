#include "effects/armageddon_effects.h"

#include "world/geometry.h"

namespace {
// What tunes the Armageddon decoration: lifetimes in steps, speeds in pixels per tick.
struct ArmageddonEffectTuning {
    int puffStartSpread = 3;      // a glow puff starts at a step below this
    int puffLastStep = 9;         // and fades out after this one
    int puffStepsPerFrame = 2;    // each picture shows this many steps
    int swirlStartSpread = 10;    // a swirl starts at a step below this
    int swirlLastStep = 99;       // and ends after this one
    int swirlStepsPerFrame = 20;  // each picture shows this many steps
    int swirlSparkles = 2;        // sparkles it trails each tick
    int sparkleSpread = 30;       // ... their speeds scattered over this square
    double sparkleDrift = 0.1;    // ... scaled so
};
constexpr ArmageddonEffectTuning kTuning{};
constexpr float kSwirlPull = 2.0f;  // speed change per tick toward the centre, per axis
constexpr float kSwirlMaxSpeed = 15.0f;

// Pulls one axis toward the centre line c, up to the speed cap; on the line nothing changes.
void PullToward(float position, int c, float& v) {
    if (position > static_cast<float>(c) && v > -kSwirlMaxSpeed)
        v -= kSwirlPull;
    else if (position < static_cast<float>(c) && v < kSwirlMaxSpeed)
        v += kSwirlPull;
}
}  // namespace

// ---------------------------------------------------------------------------
// CGlowPuff: a short glow that drifts and fades.

CGlowPuff::CGlowPuff(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = kEffectGlowPuff;
    Init();
}

void CGlowPuff::Init() {
    CProjectile::Init();
    step = RandomInt(kTuning.puffStartSpread);
}

void CGlowPuff::Update() {
    x += vx;
    y += vy;
    if (step > kTuning.puffLastStep) dead = true;
    CProjectile::Update();
}

void CGlowPuff::Draw(int rect[4]) {
    step += 1;
    frame = kFrameGlowFirst + step / kTuning.puffStepsPerFrame;
    CProjectile::Draw(rect);
}

// ---------------------------------------------------------------------------
// CArmageddonSwirl: a glowing mote that swings round the middle of the screen,
// trailing sparkles.

CArmageddonSwirl::CArmageddonSwirl(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = kEffectArmageddonSwirl;
    Init();
}

void CArmageddonSwirl::Init() {
    CProjectile::Init();
    step = RandomInt(kTuning.swirlStartSpread);
}

void CArmageddonSwirl::Update() {
    x += vx;
    y += vy;
    PullToward(x, view->width / 2, vx);
    PullToward(y, view->height / 2, vy);
    CWorld* w = World();
    for (int k = 0; k < kTuning.swirlSparkles; ++k) {
        const Scatter s = RandomScatter(kTuning.sparkleSpread);
        w->CreateEffect(kEffectSparkle, x + vx, y + vy, static_cast<float>(s.x * kTuning.sparkleDrift),
                        static_cast<float>(s.y * kTuning.sparkleDrift), 0, 0);
    }
    if (step > kTuning.swirlLastStep) dead = true;
    CProjectile::Update();
}

void CArmageddonSwirl::Draw(int rect[4]) {
    step += 1;
    frame = kFrameGlowFirst + step / kTuning.swirlStepsPerFrame;
    CProjectile::Draw(rect);
}
