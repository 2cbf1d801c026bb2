#include "people/shaman.h"

CShaman::CShaman(float px, float py, int t, WorldView* v) : CPerson(px, py, t, v) {
    kind = 1;
    Init();
}

void CShaman::Update() { CPerson::Update(); }

void CShaman::Draw(int rect[4]) { CPerson::Draw(rect); }

