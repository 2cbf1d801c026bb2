// Armageddon decoration: the swirl around a falling Shaman and the glow puff.
#pragma once

#include "effects/projectile.h"

class CGlowPuff : public CProjectile {
public:
    CGlowPuff(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    void Init() override;
    void Update() override;
    void Draw(int rect[4]) override;
};

class CArmageddonSwirl : public CProjectile {
public:
    CArmageddonSwirl(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    void Init() override;
    void Update() override;
    void Draw(int rect[4]) override;
};
