// A small scene for tests: a world with its eight surfaces, optionally emptied of the
// starting people, with the real sprite atlas or a fixture atlas of plain frames.
#pragma once

#include <memory>

#include "effects/projectile.h"
#include "people/person.h"
#include "platform/settings.h"
#include "platform/surface.h"
#include "world/geometry.h"
#include "world/world.h"

struct SceneFixture {
    Settings settings;
    Surface screen, backBuffer, background, sheet, mask, savedBackground, plinth, desktop;
    std::unique_ptr<CWorld> world;

    // Builds a world of w x h after seeding the random source. With fixtureAtlas, every
    // frame is a 10 x 10 white square at (0, 0) of a 640 x 1277 sheet whose mask is
    // black there; otherwise the shipped table is used with the same plain pictures.
    explicit SceneFixture(int w = 1024, int h = 768, uint32_t seed = 1, bool fixtureAtlas = true,
                          Settings s = Settings{})
        : settings(s) {
        SeedRandom(seed);
        for (Surface* surface : {&screen, &backBuffer, &background, &savedBackground, &desktop}) surface->Resize(w, h);
        sheet.Resize(kSheetWidth, kSheetHeight);
        mask.Resize(kSheetWidth, kSheetHeight);
        mask.Fill(0xFFFFFFu);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                sheet.SetPixel(x, y, 0xFFFFFFu);
                mask.SetPixel(x, y, 0);
            }
        plinth.Resize(400, 150);
        plinth.Fill(0);
        world = std::make_unique<CWorld>(w, h, &settings);
        world->InitSpriteAtlas();
        if (fixtureAtlas)
            for (int i = 0; i < kSpriteFrameCount; ++i) world->frames[i] = {10, 10, 0, 0};
        world->SetScreenDC(&screen);
        world->SetBackgroundDC(&background);
        world->SetBackBufferDC(&backBuffer);
        world->SetSheetDC(&sheet);
        world->SetMaskDC(&mask);
        world->SetSaveDC(&savedBackground);
        world->SetPlinthDC(&plinth);
        world->SetDesktopDC(&desktop);
    }

    // Deletes every person and effect, leaving empty slots.
    void Clear() {
        for (CPerson*& p : world->people) {
            delete p;
            p = nullptr;
        }
        for (CProjectile*& e : world->effects) {
            delete e;
            e = nullptr;
        }
        world->effectCursor = 0;
    }

    CPerson* Person(int slot) { return world->people[slot]; }
    CProjectile* Effect(int slot) { return world->effects[slot]; }
    int PeopleCount() const {
        int n = 0;
        for (const CPerson* p : world->people) n += p != nullptr;
        return n;
    }
    int EffectCount() const {
        int n = 0;
        for (const CProjectile* e : world->effects) n += e != nullptr;
        return n;
    }
};

// How many draws took the random source from state `before` to `after` (-1 if more
// than 10000): replays the generator from where an action started.
inline int DrawsBetween(uint32_t before, uint32_t after) {
    SeedRandom(before);
    for (int n = 0; n < 10000; ++n) {
        if (RandomState() == after) return n;
        Rand15();
    }
    return -1;
}
