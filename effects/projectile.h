// The effect base: spells, missiles, fire and particles share this record, the default
// tick, drawing one atlas frame and erasing it from the background.
#pragma once

#include "world/sprite_frames.h"
#include "world/world.h"

// Effect kind numbers used by CreateEffect.
enum EffectKind {
    kEffectConvertSpell = 0,
    kEffectSwirlMote = 1,
    kEffectSparkle = 2,
    kEffectSpark = 3,
    kEffectGlowPuff = 4,
    kEffectFireball = 6,
    kEffectFireTrail = 7,
    kEffectFlame = 8,
    kEffectGroundFire = 9,
    kEffectLightning = 10,
    kEffectArmageddonSwirl = 11,
};

class CProjectile {
public:
    CProjectile(float x, float y, float vx, float vy, int param, int target, WorldView* view);
    virtual ~CProjectile() = default;

    virtual void Init();
    virtual void Update();
    virtual void Draw(int rect[4]);
    virtual void Erase(int rect[4]);

    CWorld* World() const { return view->world; }

    int kind;          // kind number 0-11
    int age;           // ticks lived
    int param;         // creator's value: caster's tribe, colour variant, flames per tick
    float x, y;        // position; the sprite is centred here
    float vx, vy;      // velocity in pixels per tick
    bool dead;         // removed after this tick's Erase
    int beat;          // cycles 0, 1, 2
    int target;        // a person slot, for the kinds that use one
    int step;          // per-kind animation or lifetime counter
    int frame;         // the atlas frame the base Draw draws
    int drawRect[4];   // left, top, right, bottom of the last Draw
    int eraseRect[4];  // the rectangle the next Erase restores
    WorldView* view;   // the world's view record; not owned
};
