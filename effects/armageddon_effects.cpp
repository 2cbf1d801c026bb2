#include "effects/armageddon_effects.h"

CGlowPuff::CGlowPuff(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 4;
    Init();
}

void CGlowPuff::Init() {
    CProjectile::Init();
}

void CGlowPuff::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CGlowPuff::Draw(int rect[4]) { CProjectile::Draw(rect); }

CArmageddonSwirl::CArmageddonSwirl(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 11;
    Init();
}

void CArmageddonSwirl::Init() {
    CProjectile::Init();
}

void CArmageddonSwirl::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CArmageddonSwirl::Draw(int rect[4]) { CProjectile::Draw(rect); }
