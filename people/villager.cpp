#include "people/villager.h"

CVillager::CVillager(float px, float py, int t, WorldView* v) : CPerson(px, py, t, v) {
    kind = 0;
    Init();
}

void CVillager::Update() { CPerson::Update(); }

void CVillager::Draw(int rect[4]) { CPerson::Draw(rect); }

void CVillager::JoinTribe(int newTribe) { CPerson::JoinTribe(newTribe); }
