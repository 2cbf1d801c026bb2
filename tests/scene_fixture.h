// The scene tests' toolkit: a small scene (a world with its eight surfaces, the real
// sprite atlas or a fixture atlas of plain frames), an emptied scene that tests place
// people and effects into, the ways to decide what the random draws return, and a
// sound device that records which sounds the world plays.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "effects/projectile.h"
#include "people/person.h"
#include "people/shaman.h"
#include "people/villager.h"
#include "platform/settings.h"
#include "platform/sound_device.h"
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
        plinth.Resize(kTilePictureWidth, kTilePictureHeight);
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

// An empty 1024 x 768 scene (or another size) that each test fills by hand.
struct EmptyScene : SceneFixture {
    explicit EmptyScene(int w = 1024, int h = 768) : SceneFixture(w, h, 1) { Clear(); }

    CWorld& World() { return *world; }

    // A person made by CreatePerson in the lowest free slot, put in the state; its slot.
    int AddPerson(int kind, float px, float py, int tribe = 0, int state = kStateIdle) {
        const int slot = world->CreatePerson(kind, px, py, tribe);
        if (slot >= 0) world->people[slot]->state = state;
        return slot;
    }
    CShaman* AddShaman(float px, float py, int tribe) {
        return static_cast<CShaman*>(Person(world->CreatePerson(kKindShaman, px, py, tribe)));
    }
    // As AddPerson, and standing still: facing down, no timer, animation step 0, and the
    // next Update seeing cycle 1 and toggle 1.
    CPerson* AddStill(int kind, float px, float py, int tribe, int state = kStateIdle);
    // A person of the class made straight into the slot, in the state, with no timer and
    // cycle 5 (so the one-in-eleven actions stay quiet unless a test wants them).
    template <class Kind = CVillager>
    Kind* Put(int slot, float px, float py, int tribe, int state = kStateIdle) {
        auto* p = new Kind(px, py, tribe, &world->view);
        p->state = state;
        p->cycle = 5;
        p->timer = 0;
        world->people[slot] = p;
        return p;
    }
    // Puts the person in line-up slot `lineUpSlot` of its tribe, standing (the slot taken).
    template <class Kind>
    Kind* StandInLineUp(Kind* p, int lineUpSlot) {
        p->state = kStateLiningUp;
        p->subState = kSubStateInPlace;
        p->target = lineUpSlot;
        world->lineUp[p->tribe - 1].flag[lineUpSlot] = 1;
        return p;
    }
    int Flag(int tribe, int slot) const { return world->lineUp[tribe - 1].flag[slot]; }
    int SlotOf(const CPerson* p) const {
        for (int i = 0; i < kMaxPeople; ++i)
            if (world->people[i] == p) return i;
        return -1;
    }

    CProjectile* AddEffect(int kind, float px, float py, float pvx, float pvy, int param, int target) {
        const int slot = world->CreateEffect(kind, px, py, pvx, pvy, param, target);
        return slot >= 0 ? world->effects[slot] : nullptr;
    }
    std::vector<const CProjectile*> EffectsOfKind(int kind) const {
        std::vector<const CProjectile*> found;
        for (const CProjectile* e : world->effects)
            if (e && e->kind == kind) found.push_back(e);
        return found;
    }
};

// What a person's Draw reads besides its state and facing: speed, animation step, toggle.
inline void Pose(CPerson* p, float speed, int anim, int toggle) {
    p->speed = speed;
    p->anim = anim;
    p->toggle = toggle;
}

// Sets a person's counters so that its next Update sees these values.
inline void SetPhase(CPerson* p, int cycle, int toggle) {
    p->cycle = cycle == 0 ? 10 : cycle - 1;
    p->toggle = toggle == 0 ? 1 : 0;
}

inline CPerson* EmptyScene::AddStill(int kind, float px, float py, int tribe, int state) {
    CPerson* p = Person(AddPerson(kind, px, py, tribe, state));
    p->dirX = 0;
    p->dirY = 1;
    p->timer = 0;
    p->anim = 0;
    SetPhase(p, 1, 1);
    return p;
}

// ---- Driving effects ----

// Drives one effect as the frame loop does (Update and Erase, then Draw while it is
// alive) and returns the frame of each Draw.
inline std::vector<int> FrameRun(CProjectile* e, int maxTicks = 500) {
    std::vector<int> frames;
    int rect[4];
    for (int t = 0; t < maxTicks; ++t) {
        e->Update();
        e->Erase(rect);
        if (e->dead) break;
        e->Draw(rect);
        frames.push_back(e->frame);
    }
    return frames;
}

// The frames of runs of (frame, count), one after another.
inline std::vector<int> Repeat(std::vector<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (auto [frame, count] : runs) out.insert(out.end(), count, frame);
    return out;
}

// Effects of the kind in the world, and whether every effect's position and speed are numbers.
inline int CountKind(SceneFixture& f, int kind) {
    int n = 0;
    for (CProjectile* e : f.world->effects) n += e && e->kind == kind;
    return n;
}

inline bool AllEffectsFinite(SceneFixture& f) {
    for (CProjectile* e : f.world->effects)
        if (e && !(std::isfinite(e->x) && std::isfinite(e->y) && std::isfinite(e->vx) && std::isfinite(e->vy)))
            return false;
    return true;
}

// ---- Deciding the random draws ----
// The test names the outcome of a draw ("above 16384"), not the arithmetic behind it.

// The first seed from 1 for which `draws` (which makes the draws) returns true; 0, and
// a test failure, when there is none below ten million.
inline uint32_t FindSeed(const std::function<bool()>& draws) {
    for (uint32_t seed = 1; seed < 10000000; ++seed) {
        SeedRandom(seed);
        if (draws()) return seed;
    }
    ADD_FAILURE() << "no seed gives the wanted draws";
    return 0;
}

// Seeds the random source with that seed, so that the next draws come out as wanted.
inline void SeedSoThat(const std::function<bool()>& draws) { SeedRandom(FindSeed(draws)); }

// A condition on one draw, and seeding so that the next draws meet the conditions in order.
using DrawTest = std::function<bool(int)>;
inline DrawTest Above(int n) {
    return [n](int r) { return r > n; };
}
inline DrawTest AtMost(int n) {
    return [n](int r) { return r <= n; };
}
inline void SeedForDraws(const std::vector<DrawTest>& conditions) {
    SeedSoThat([&] {
        for (const DrawTest& meets : conditions)
            if (!meets(Rand15())) return false;
        return true;
    });
}

// The random source is a linear congruential generator; stepping it backwards decides
// exactly what one particular draw returns.
constexpr uint32_t kLcgMul = 214013u;
constexpr uint32_t kLcgAdd = 2531011u;

inline uint32_t StepBack(uint32_t state, int steps) {
    uint32_t inv = kLcgMul;  // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i) inv *= 2u - kLcgMul * inv;
    for (int k = 0; k < steps; ++k) state = (state - kLcgAdd) * inv;
    return state;
}

// Seeds so that the n-th Rand15() from now (n >= 1) returns value.
inline void SeedSoThatDraw(int n, int value) { SeedRandom(StepBack(static_cast<uint32_t>(value) << 16, n)); }

// Seeds so that the n-th and (n+1)-th Rand15() from now return first and second.
inline bool SeedSoThatDraws(int n, int first, int second) {
    for (uint32_t high = 0; high < 2; ++high)
        for (uint32_t low = 0; low < 65536; ++low) {
            const uint32_t s = (high << 31) | (static_cast<uint32_t>(first) << 16) | low;
            const uint32_t next = s * kLcgMul + kLcgAdd;
            if (static_cast<int>((next >> 16) & 0x7FFF) == second) {
                SeedRandom(StepBack(s, n));
                return true;
            }
        }
    return false;
}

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

// ---- Recording sounds ----

// Installed as the sound device for its lifetime: gives every sound of the world's bank
// its own one-byte image and records the sound numbers that reach the device, with the
// number of effects in the world as each one started. Every request starts at once and
// every later one cuts in, so the priority rule drops nothing.
struct SoundRecorder : SoundDevice {
    explicit SoundRecorder(CWorld& w) : world(w) {
        for (int i = 0; i < kSoundCount; ++i) {
            w.soundData[i] = &images[i];
            w.soundSize[i] = 1;
            w.soundPriority[i] = 100;
        }
        SetSoundDevice(this);
    }
    ~SoundRecorder() override { SetSoundDevice(nullptr); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    bool PlayNow(const unsigned char* wave, size_t) override { return Record(wave); }
    bool PlayIfIdle(const unsigned char* wave, size_t) override { return Record(wave); }
    // False while the sound bank is silent (sounds off: nothing reaches the device).
    bool BankPlays() {
        world.playingPriority = -1;
        world.PlaySoundEffect(kSoundAttack1A);
        const bool plays = !played.empty();
        played.clear();
        effectsPresent.clear();
        return plays;
    }

    unsigned char images[kSoundCount] = {};  // one image per sound number
    std::vector<int> played;                 // sound numbers in the order played
    std::vector<int> effectsPresent;         // effects in the world as each sound started
    CWorld& world;                           // whose bank it serves

private:
    bool Record(const unsigned char* wave) {
        played.push_back(static_cast<int>(wave - images));
        int effects = 0;
        for (const CProjectile* e : world.effects) effects += e != nullptr;
        effectsPresent.push_back(effects);
        world.playingPriority = -1;
        return true;
    }
};
