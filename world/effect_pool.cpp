#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "effects/armageddon_effects.h"
#include "effects/conversion.h"
#include "effects/fire.h"
#include "effects/lightning.h"
#include "effects/projectile.h"
#include "world/world.h"

namespace {
// Spells, fireballs, trails, ground fires and the swirl may take a decoration's slot.
bool MayRecycle(int kind) {
    return kind == kEffectConvertSpell || kind == kEffectFireball || kind == kEffectFireTrail ||
           kind == kEffectGroundFire || kind == kEffectArmageddonSwirl;
}
// Sparks, glow puffs, trails and flames are the decoration that can give way.
bool IsDecoration(int kind) {
    return kind == kEffectSpark || kind == kEffectGlowPuff || kind == kEffectFireTrail || kind == kEffectFlame;
}

CProjectile* MakeEffect(int kind, float x, float y, float vx, float vy, int param, int target, WorldView* view) {
    switch (kind) {  // kind 5 has no class: the slot stays empty
    case kEffectConvertSpell: return new (std::nothrow) CConvertSpell(x, y, vx, vy, param, target, view);
    case kEffectSwirlMote: return new (std::nothrow) CSwirlMote(x, y, vx, vy, param, target, view);
    case kEffectSparkle: return new (std::nothrow) CSparkle(x, y, vx, vy, param, target, view);
    case kEffectSpark: return new (std::nothrow) CSpark(x, y, vx, vy, param, target, view);
    case kEffectGlowPuff: return new (std::nothrow) CGlowPuff(x, y, vx, vy, param, target, view);
    case kEffectFireball: return new (std::nothrow) CFireball(x, y, vx, vy, param, target, view);
    case kEffectFireTrail: return new (std::nothrow) CFireTrail(x, y, vx, vy, param, target, view);
    case kEffectFlame: return new (std::nothrow) CFlame(x, y, vx, vy, param, target, view);
    case kEffectGroundFire: return new (std::nothrow) CGroundFire(x, y, vx, vy, param, target, view);
    case kEffectLightning: return new (std::nothrow) CLightning(x, y, vx, vy, param, target, view);
    case kEffectArmageddonSwirl: return new (std::nothrow) CArmageddonSwirl(x, y, vx, vy, param, target, view);
    default: return nullptr;
    }
}
}  // namespace

int CWorld::CreateEffect(int kind, float x, float y, float vx, float vy, int param, int target) {
    if (!MayRecycle(kind)) {
        // In a fight the pool is often full: a kind that takes only empty slots learns
        // that from one quick count instead of 400 probes, with the same outcome.
        int empty = 0;
        for (const CProjectile* e : effects) empty += e == nullptr;
        if (empty == 0) return -1;
    }
    int s = effectCursor;
    bool found = false;
    for (int probe = 0; probe < kMaxEffects; ++probe) {
        if (s >= kMaxEffects) s = 0;
        if (!effects[s] || (MayRecycle(kind) && IsDecoration(effects[s]->kind))) {
            found = true;
            break;
        }
        s = s + 1;
    }
    if (!found) return -1;

    if (CProjectile* old = effects[s]) {
        // Retire the decoration: its last image leaves the back buffer this tick.
        int rect[4];
        old->Update();
        old->Erase(rect);
        MarkDirtyRect(rect);
        delete old;
        effects[s] = nullptr;
    }
    effects[s] = MakeEffect(kind, x, y, vx, vy, param, target, &view);
    effectCursor = s + 1;
    return s;
}

int CWorld::MarkDirty(int x1, int y1, int x2, int y2) {
    const int rect[4] = {x1, y1, x2, y2};
    return MarkDirtyRect(rect);
}

int CWorld::MarkDirtyRect(const int rect[4]) {
    const int left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
    if (right < 0 || left > view.width || bottom < 0 || top > view.height) return -1;
    // Widths are taken in 64 bits: a reversed rectangle is rejected, and so is one whose
    // width or height does not fit the 32-bit record (no real sprite comes near that).
    const long long width = static_cast<long long>(right) - left, height = static_cast<long long>(bottom) - top;
    if (width < 0 || height < 0 || width > INT_MAX || height > INT_MAX) return -1;
    DirtyRect& d = dirtyRects[dirtyCount];
    d.x1 = left;
    d.y1 = top;
    d.x2 = right;
    d.y2 = bottom;
    d.width = static_cast<int>(width);
    d.height = static_cast<int>(height);
    d.centreX = static_cast<int>((static_cast<long long>(left) + right) / 2);
    d.centreY = static_cast<int>((static_cast<long long>(top) + bottom) / 2);
    if (dirtyCount < kMaxDirty - 1) dirtyCount += 1;
    return dirtyCount - 1;
}

void CWorld::PresentDirty() {
    Surface* screen = view.screen;
    const Surface* back = view.backBuffer;
    if (!screen || !back) return;
    // Copies are clipped to both surfaces: the rectangles are clipped so first.
    const int width = std::min(screen->Width(), back->Width()), height = std::min(screen->Height(), back->Height());
    // A standing person or a resting effect records the same rectangle when erased and
    // when drawn. Copying a block again changes nothing, so each distinct rectangle is
    // copied once: a small hash table of the rectangles seen so far in this call.
    constexpr int kSeenSlots = 2048;  // a power of two above kMaxDirty, so probes stay short
    int16_t seen[kSeenSlots];
    std::fill(seen, seen + kSeenSlots, static_cast<int16_t>(-1));
    DamageRect distinct[kMaxDirty];
    size_t distinctCount = 0;
    for (int i = 0; i < dirtyCount; ++i) {
        const DirtyRect& d = dirtyRects[i];
        uint32_t h = static_cast<uint32_t>(d.x1) * 0x9E3779B1u ^ static_cast<uint32_t>(d.y1) * 0x85EBCA77u ^
                     static_cast<uint32_t>(d.x2) * 0xC2B2AE3Du ^ static_cast<uint32_t>(d.y2) * 0x27D4EB2Fu;
        h ^= h >> 15;
        bool repeat = false;
        for (uint32_t slot = h & (kSeenSlots - 1);; slot = (slot + 1) & (kSeenSlots - 1)) {
            if (seen[slot] < 0) {
                seen[slot] = static_cast<int16_t>(i);
                break;
            }
            const DirtyRect& e = dirtyRects[seen[slot]];
            if (e.x1 == d.x1 && e.y1 == d.y1 && e.x2 == d.x2 && e.y2 == d.y2) {
                repeat = true;
                break;
            }
        }
        const DamageRect r{std::max(d.x1, 0), std::max(d.y1, 0), std::min(d.x2, width), std::min(d.y2, height)};
        if (!repeat && r.left < r.right && r.top < r.bottom) distinct[distinctCount++] = r;
    }
    // Each pixel of a screen shown at scale N is N x N window pixels: a rectangle copied
    // again over another's pixels rewrites several times as much memory, no longer still
    // at hand, so the rectangles are cut into disjoint pieces and every pixel is written
    // once. At scale 1 a pixel copied again is still in the cache: cutting costs more.
    const DamageRect* copies = distinct;
    size_t copyCount = distinctCount;
    if (screen->Scale() > 1) {
        dirtyUnion.Build(distinct, distinctCount, &dirtyPieces);
        copies = dirtyPieces.data();
        copyCount = dirtyPieces.size();
    }
    for (size_t k = 0; k < copyCount; ++k) {
        const DamageRect& r = copies[k];
        BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, back, r.left, r.top, SRCCOPY);
    }
}
