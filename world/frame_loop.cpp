#include <algorithm>
#include <new>

#include "effects/projectile.h"
#include "people/person.h"
#include "people/villager.h"
#include "world/geometry.h"
#include "world/sprite_frames.h"
#include "world/world.h"

namespace {
// Darkening touches at most this many pixels per tick, so a huge stored amount keeps
// the tick bounded (the dialog's top value, 50, asks for 500).
constexpr long long kMaxDarkenPerTick = 50000;

// Asks for the memory of pixel (x, y) ahead of its use; nothing for a missing surface or
// a pixel outside it (x and y are never negative here).
inline void PrefetchPixel(const Surface* s, int x, int y) {
    if (s && x < s->Width() && y < s->Height()) __builtin_prefetch(s->At(x, y));
}
}  // namespace

void CWorld::Tick() {
    AdvanceCounters();
    if (fullRedraw) RedrawAll();
    ArmageddonStep();
    UpdatePeople();
    UpdateEffects();
    DrawPeople();
    DrawEffects();
    if (frameCount == 0) InitSpriteAtlas();
    PresentDirty();
    Darken();
}

void CWorld::AdvanceCounters() {
    tick11 = tick11 + 1;
    tick51 = tick51 + 1;
    dirtyCount = 0;
    if (tick11 > 10) tick11 = 0;
    if (tick51 > 50) tick51 = 0;
}

void CWorld::RedrawAll() {
    fullRedraw = false;
    BitBlt(view.backBuffer, 0, 0, view.width, view.height, view.background, 0, 0, SRCCOPY);
    MarkDirty(0, 0, view.width, view.height);
}

void CWorld::UpdatePeople() {
    int rect[4];
    for (int i = 0; i < kMaxPeople; ++i) {
        CPerson* p = people[i];
        if (!p) continue;
        if (armageddonState == kArmageddonLineUp && armageddonCounter == i && p->kind != kKindShaman) LineUpMove(p);
        p->Update();
        p->Erase(rect);
        MarkDirtyRect(rect);
        if (!p->dead) continue;
        delete p;
        people[i] = nullptr;
        if (armageddonState == kArmageddonOff && tribeMembers < peopleTarget) AddNewcomer(i);
    }
}

void CWorld::AddNewcomer(int slot) {
    const float y = RandomFloat(view.height);
    const float x = RandomFloat(view.width);
    CPerson* newcomer = new (std::nothrow) CVillager(x, y, 0, &view);
    people[slot] = newcomer;
    if (newcomer) MoveOffScreen(newcomer);
}

void CWorld::UpdateEffects() {
    int rect[4];
    for (int j = 0; j < kMaxEffects; ++j) {
        CProjectile* e = effects[j];
        if (!e) continue;
        e->Update();
        e->Erase(rect);
        MarkDirtyRect(rect);
        if (e->dead) {
            delete e;
            effects[j] = nullptr;
        }
    }
}

void CWorld::DrawPeople() {
    // Counting the tribes as they are drawn: spirits rising no longer count.
    int rect[4];
    for (int& c : tribeCounts) c = 0;
    tribeMembers = 0;
    for (int i = 0; i < kMaxPeople; ++i) {
        CPerson* p = people[i];
        if (!p) continue;
        p->Draw(rect);
        MarkDirtyRect(rect);
        if (p->tribe >= 1 && p->tribe <= 4 && p->state != kStateSpiritRising) tribeCounts[p->tribe] += 1;
    }
    tribeMembers = tribeCounts[0] + tribeCounts[1] + tribeCounts[2] + tribeCounts[3] + tribeCounts[4];
}

void CWorld::DrawEffects() {
    int rect[4];
    for (int j = 0; j < kMaxEffects; ++j) {
        CProjectile* e = effects[j];
        if (!e) continue;
        e->Draw(rect);
        MarkDirtyRect(rect);
    }
}

void CWorld::Darken() {
    const int W = view.width, H = view.height;
    Surface* bg = view.background;
    Surface* screen = view.screen;
    // Read for the blend towards the desktop, once the plinth phase is over.
    const Surface* desktop = settings->showPlinth == 1 && round61 >= 40 ? view.desktop : nullptr;
    const long long rounds = std::min(static_cast<long long>(settings->darkenAmount) * 10, kMaxDarkenPerTick);
    // The pixels lie anywhere on the screen, so nearly every read and write misses the
    // cache: the positions of a batch are drawn first (in the same order as one by one)
    // and their memory is requested before any of them is darkened.
    constexpr int kBatch = 16;
    int xs[kBatch], ys[kBatch];
    for (long long k = 0; k < rounds; k += kBatch) {
        const int n = static_cast<int>(std::min<long long>(kBatch, rounds - k));
        for (int j = 0; j < n; ++j) {
            xs[j] = RandomInt(W);
            ys[j] = RandomInt(H);
            PrefetchPixel(bg, xs[j], ys[j]);
            PrefetchPixel(screen, xs[j], ys[j]);
            PrefetchPixel(desktop, xs[j], ys[j]);
        }
        for (int j = 0; j < n; ++j) DarkenPixel(xs[j], ys[j]);
    }
}

void CWorld::DarkenPixel(int x, int y) {
    Surface* bg = view.background;
    const uint32_t c = bg ? bg->GetPixel(x, y) : 0xFFFFFFFFu;
    int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    if (settings->showPlinth == 1) {
        uint32_t s = 0xFFFFFFFFu;
        if (round61 < 40) {
            if (view.plinth) s = view.plinth->GetPixel(x % kTileWidth, y % kTileHeight);
        } else if (view.desktop) {
            s = view.desktop->GetPixel(x, y);
        }
        r = r + (RedOf(s) - r) / 20;
        g = g + (GreenOf(s) - g) / 20;
        b = b + (BlueOf(s) - b) / 20;
    } else {
        r = static_cast<int>(r * 0.909090877f);
        g = static_cast<int>(g * 0.909090877f);
        b = static_cast<int>(b * 0.909090877f);
    }
    const uint32_t colour = MakeColour(r, g, b);
    if (bg) bg->SetPixel(x, y, colour);
    if (view.screen) view.screen->SetPixel(x, y, colour);
}
