#include "effects/fire.h"

CFireball::CFireball(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 6;
    Init();
}

void CFireball::Init() {
    CProjectile::Init();
    hitTarget = 0;
}

void CFireball::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CFireball::Draw(int rect[4]) { CProjectile::Draw(rect); }

CFireTrail::CFireTrail(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 7;
    Init();
}

void CFireTrail::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CFireTrail::Draw(int rect[4]) { CProjectile::Draw(rect); }

CFlame::CFlame(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 8;
    Init();
}

void CFlame::Init() {
    CProjectile::Init();
}

void CFlame::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CFlame::Draw(int rect[4]) { CProjectile::Draw(rect); }

CGroundFire::CGroundFire(float px, float py, float pvx, float pvy, int p, int t, WorldView* v)
    : CProjectile(px, py, pvx, pvy, p, t, v) {
    kind = 9;
    Init();
}

void CGroundFire::Init() {
    CProjectile::Init();
}

void CGroundFire::Update() {
    if (age > 20) dead = 1;
    CProjectile::Update();
}

void CGroundFire::Draw(int rect[4]) { CProjectile::Draw(rect); }
