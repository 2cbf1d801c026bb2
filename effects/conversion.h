// The conversion spell and its particles: swirl motes, sparkles and sparks.
#pragma once

#include "effects/projectile.h"

class CConvertSpell : public CProjectile {
public:
    CConvertSpell(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    // param holds the caster's tribe: people in reach join it, and a fire thrower that replaces
    // one is created with it.
    void Update() override;
    void Draw(int rect[4]) override;
};

class CSwirlMote : public CProjectile {
public:
    CSwirlMote(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    void Update() override;
    // The lifetime counts Draw calls, not updates: step advances here and the sixth call sets
    // dead.
    void Draw(int rect[4]) override;
};

class CSparkle : public CProjectile {
public:
    CSparkle(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    void Init() override;
    void Update() override;
    void Draw(int rect[4]) override;

    // Init draws sign and size separately, giving 0.2 or 1.2 either way; a size draw of 20000
    // gives k = 1, so 1.2.
    float spin;  // radians per tick
};

class CSpark : public CProjectile {
public:
    CSpark(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    void Init() override;
    void Update() override;
    void Draw(int rect[4]) override;
};
