#include "people/fire_thrower.h"

CFireThrower::CFireThrower(float px, float py, int t, WorldView* v) : CPerson(px, py, t, v) {
    kind = 2;
    Init();
}

void CFireThrower::Update() { CPerson::Update(); }

void CFireThrower::Draw(int rect[4]) { CPerson::Draw(rect); }

void CFireThrower::JoinTribe(int newTribe) { CPerson::JoinTribe(newTribe); }
