#include "effects/armageddon_effects.h"

#include "world/geometry.h"

namespace {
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
    step = RandomInt(3);
}

void CGlowPuff::Update() {
    x += vx;
    y += vy;
    if (step > 9) dead = true;
    CProjectile::Update();
}

void CGlowPuff::Draw(int rect[4]) {
    step += 1;
    frame = kFrameGlowFirst + step / 2;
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
    step = RandomInt(10);
}

void CArmageddonSwirl::Update() {
    x += vx;
    y += vy;
    PullToward(x, view->width / 2, vx);
    PullToward(y, view->height / 2, vy);
    CWorld* w = World();
    for (int k = 0; k < 2; ++k) {
        const Scatter s = RandomScatter(30);
        w->CreateEffect(kEffectSparkle, x + vx, y + vy, static_cast<float>(s.x * 0.1), static_cast<float>(s.y * 0.1), 0,
                        0);
    }
    if (step > 99) dead = true;
    CProjectile::Update();
}

void CArmageddonSwirl::Draw(int rect[4]) {
    step += 1;
    frame = kFrameGlowFirst + step / 20;
    CProjectile::Draw(rect);
}
