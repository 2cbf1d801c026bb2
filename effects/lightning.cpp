#include "effects/lightning.h"

CLightning::CLightning(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 10;
    Init();
}

void CLightning::Init() {
    CProjectile::Init();
    for (int i = 0; i < 100; ++i) boltX[i] = boltY[i] = 0.0f;
}

void CLightning::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CLightning::Draw(int rect[4]) { CProjectile::Draw(rect); }

void CLightning::Erase(int rect[4]) { CProjectile::Erase(rect); }
