#include "world/world.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "effects/projectile.h"
#include "people/fire_thrower.h"
#include "people/person.h"
#include "people/shaman.h"
#include "people/villager.h"
#include "world/geometry.h"

namespace {
// Sets every byte of each table to 0.
template <class... Table>
void ZeroAll(Table&... tables) {
    (std::memset(&tables, 0, sizeof tables), ...);
}

// Spawn loops stop counting here: the table holds 200 people, so larger targets
// would only burn random draws, and a stored 2147483647 must not stall start-up.
constexpr int kMaxSpawnAttempts = 100000;

// The line-up table of tribe index t (0..3) on a W x H screen: a block of 25 rows of 8
// slots, turned about the screen centre and shifted sideways, reaching from the
// tribe's edge toward the middle.
void BuildLineUpTable(SlotTable& table, int W, int H, int t) {
    const float turn[4] = {-0.75f, 0.75f, 2.3f, -2.3f};
    const float shift[4] = {H * -0.333333343f, H * 0.333333343f, H * 0.333333343f, H * -0.333333343f};
    const int hw = W / 2, hh = H / 2, sh = H / 6;
    float cx = static_cast<float>(hw - 75);
    float cy = static_cast<float>(sh);
    for (int i = 0; i < kSlotTableSize; ++i) {
        table.flag[i] = 0;
        table.x[i] = cx;
        table.y[i] = cy;
        cx = cx + 20;
        if (cx > hw + 75) {
            cx = static_cast<float>(hw - 75);
            cy = cy + 20;
        }
        table.x[i] = table.x[i] - hw;
        table.y[i] = table.y[i] - hh;
        RotateVector(table.x[i], table.y[i], turn[t]);
        table.x[i] = table.x[i] + hw;
        table.y[i] = table.y[i] + hh;
        table.x[i] = table.x[i] + shift[t];
    }
}
}  // namespace

CWorld::CWorld(int width, int height, Settings* s) : settings(s) {
    // Plain state first, so nothing is read uninitialised before InitScene sets it.
    ZeroAll(people, effects, dirtyRects, frames, palette, lineUp, path, tribeCounts, lineUpNext, soundData, soundSize,
            soundPriority);
    peopleTarget = tribeMembers = effectCursor = dirtyCount = frameCount = 0;
    fullRedraw = false;
    pathCount = armageddonState = armageddonCounter = tick11 = tick51 = pathFinished = pathWalkersPlaced = 0;
    playingPriority = round11 = round61 = 0;
    ZeroAll(frameRunsFrom);
    std::fill(frameRuns, frameRuns + kSpriteFrameCapacity, -1);
    spriteRunsBuilt = false;

    view.width = width;
    view.height = height;
    view.world = this;
    InitScene();
}

CWorld::~CWorld() {
    for (CPerson*& p : people) {
        delete p;
        p = nullptr;
    }
    for (CProjectile*& e : effects) {
        delete e;
        e = nullptr;
    }
    ReleaseSounds();
}

void CWorld::InitScene() {
    frameCount = 0;
    playingPriority = 0;
    for (CPerson*& p : people) p = nullptr;
    for (CProjectile*& e : effects) e = nullptr;
    for (const unsigned char*& d : soundData) d = nullptr;

    // Line-up tables. A portrait screen takes the tables of the landscape screen it would
    // be turned a quarter to the left, turned back: the sideways shift of a third of the
    // height would put every slot off a tall narrow screen, and people off the screen are
    // never fought, so the battle could not end. Landscape and square screens are as built.
    const int W = view.width, H = view.height;
    if (H > W) {
        for (int t = 0; t < 4; ++t) {
            // The landscape block of the corner that turns into this tribe's corner.
            BuildLineUpTable(lineUp[t], H, W, (t + 3) % 4);
            for (int i = 0; i < kSlotTableSize; ++i) {
                const float lx = lineUp[t].x[i], ly = lineUp[t].y[i];
                lineUp[t].x[i] = static_cast<float>(W) - ly;
                lineUp[t].y[i] = lx;
            }
        }
    } else {
        for (int t = 0; t < 4; ++t) BuildLineUpTable(lineUp[t], W, H, t);
    }

    InitPath();

    armageddonState = kArmageddonOff;
    peopleTarget = settings->numberOfPeople;
    for (int& c : tribeCounts) c = 0;
    tribeMembers = 0;
    tick11 = tick51 = 0;
    fullRedraw = true;
    round11 = 1;
    effectCursor = 0;
    armageddonCounter = 0;
    round61 = 0;

    for (int t = 1; t <= 4; ++t) {
        float cx, cy;
        TribeCorner(view, t, &cx, &cy);
        CreatePerson(kKindShaman, cx, cy, t);
    }
    SpawnUnaligned();
}

void TribeCorner(const WorldView& view, int tribe, float* x, float* y) {
    const int W = view.width, H = view.height;
    switch (tribe) {
    case 2:
        *x = static_cast<float>(W - 50);
        *y = 50;
        break;
    case 3:
        *x = static_cast<float>(W - 50);
        *y = static_cast<float>(H - 50);
        break;
    case 4:
        *x = 50;
        *y = static_cast<float>(H - 50);
        break;
    default:
        *x = 50;
        *y = 50;
        break;
    }
}

int CWorld::CreatePerson(int kind, float x, float y, int tribe) {
    int slot = 0;
    while (slot < kMaxPeople && people[slot]) ++slot;
    if (slot == kMaxPeople) return -1;
    switch (kind) {
    case kKindVillager: people[slot] = new (std::nothrow) CVillager(x, y, tribe, &view); break;
    case kKindShaman: people[slot] = new (std::nothrow) CShaman(x, y, tribe, &view); break;
    case kKindFireThrower: people[slot] = new (std::nothrow) CFireThrower(x, y, tribe, &view); break;
    default: break;
    }
    return slot;
}

void CWorld::SpawnUnaligned() {
    int n = 0;
    for (const CPerson* p : people)
        if (p && !p->pathWalker) ++n;
    const int goal = std::min(peopleTarget, kMaxSpawnAttempts);
    while (n < goal) {
        const float y = RandomFloat(view.height);
        const float x = RandomFloat(view.width);
        const int s = CreatePerson(kKindVillager, x, y, 0);
        if (s >= 0 && people[s]) MoveOffScreen(people[s]);
        n = n + 1;
    }
    pathFinished = 0;
}

void CWorld::MoveOffScreen(CPerson* p) const {
    const int hw = view.width / 2, hh = view.height / 2;
    p->x = p->x <= hw ? p->x - hw : p->x + hw;
    p->y = p->y <= hh ? p->y - hh : p->y + hh;
}

void CWorld::InitSpriteAtlas() {
    frameCount = kSpriteFrameCount;
    std::copy(kSpriteFrames, kSpriteFrames + kSpriteFrameCount, frames);
    BuildPalette(palette);
}

bool CWorld::BuildSpriteRuns() {
    spriteRuns.Clear();
    std::fill(frameRuns, frameRuns + kSpriteFrameCapacity, -1);
    // Made once per sheet and mask, for the frames the table holds: the table is filled
    // again when play restarts, with the same frames, and a changed entry is caught by
    // FrameRuns.
    spriteRunsBuilt = frameCount > 0;
    if (!view.mask || !view.sheet) return false;
    bool all = frameCount > 0;
    for (int i = 0; i < frameCount; ++i) {
        const SpriteFrame& f = frames[i];
        frameRunsFrom[i] = f;
        frameRuns[i] = spriteRuns.AddFrame(*view.mask, *view.sheet, f.sheetX, f.sheetY, f.width, f.height);
        all = all && frameRuns[i] >= 0;
    }
    spriteRuns.FinishAdding();
    return all;
}

int CWorld::FrameRuns(const SpriteFrame& f) {
    const ptrdiff_t i = &f - frames;
    if (i < 0 || i >= frameCount) return -1;
    if (!spriteRunsBuilt) BuildSpriteRuns();
    const SpriteFrame& from = frameRunsFrom[i];
    if (from.width != f.width || from.height != f.height || from.sheetX != f.sheetX || from.sheetY != f.sheetY)
        return -1;
    return frameRuns[i];
}

void BlitSprite(const WorldView& view, const SpriteFrame& f, int left, int top) {
    if (view.indexedColour == 0) {
        // The frame's opaque runs where it has them; else the mask's AND and the sheet's OR,
        // fused into one pass over the block. The two give the same pixels.
        const int runs = view.world ? view.world->FrameRuns(f) : -1;
        if (runs >= 0)
            view.world->spriteRuns.Draw(view.backBuffer, runs, left, top);
        else
            MaskedBlit(view.backBuffer, left, top, f.width, f.height, view.mask, view.sheet, f.sheetX, f.sheetY);
    } else {
        BitBlt(view.backBuffer, left, top, f.width, f.height, view.sheet, f.sheetX, f.sheetY, SRCCOPY);
    }
}

void RestoreFromBackground(const WorldView& view, const int rect[4]) {
    const int left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
    if (right >= 0 && left <= view.width && bottom >= 0 && top <= view.height && left <= right && top <= bottom)
        BitBlt(view.backBuffer, left, top, right - left, bottom - top, view.background, left, top, SRCCOPY);
}
