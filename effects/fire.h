// Fire: the fireball, its trail, flames and the ground fire a miss leaves.
#pragma once

#include "effects/projectile.h"

class CFireball : public CProjectile {
public:
    CFireball(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    void Init() override;
    void Update() override;
    void Draw(int rect[4]) override;

    bool hitTarget;  // it came within reach of its target
};

class CFireTrail : public CProjectile {
public:
    CFireTrail(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    void Update() override;
    void Draw(int rect[4]) override;
};

class CFlame : public CProjectile {
public:
    CFlame(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    void Init() override;
    void Update() override;
    void Draw(int rect[4]) override;
};

class CGroundFire : public CProjectile {
public:
    CGroundFire(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    void Init() override;
    void Update() override;
    void Draw(int rect[4]) override;
};
