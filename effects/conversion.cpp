#include "effects/conversion.h"

CConvertSpell::CConvertSpell(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 0;
    Init();
}

void CConvertSpell::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CConvertSpell::Draw(int rect[4]) { CProjectile::Draw(rect); }

CSwirlMote::CSwirlMote(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 1;
    Init();
}

void CSwirlMote::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CSwirlMote::Draw(int rect[4]) { CProjectile::Draw(rect); }

CSparkle::CSparkle(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 2;
    Init();
}

void CSparkle::Init() {
    CProjectile::Init();
    spin = 0.0f;
}

void CSparkle::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CSparkle::Draw(int rect[4]) { CProjectile::Draw(rect); }

CSpark::CSpark(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 3;
    Init();
}

void CSpark::Init() {
    CProjectile::Init();
}

void CSpark::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CSpark::Draw(int rect[4]) { CProjectile::Draw(rect); }
