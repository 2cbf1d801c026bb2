// The Shaman's lightning: three jagged bolts painted straight onto the screen.
#pragma once

#include "effects/projectile.h"

class CLightning : public CProjectile {
public:
    CLightning(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    void Init() override;
    void Update() override;
    void Draw(int rect[4]) override;
    void Erase(int rect[4]) override;

    float boltX[100];  // point j of bolt c is element 5j + c
    float boltY[100];  // the y of each point, laid out as boltX
};
