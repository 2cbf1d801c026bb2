// A tick allocates nothing but the people and effects it creates.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>

#include "effects/armageddon_effects.h"
#include "effects/conversion.h"
#include "effects/fire.h"
#include "effects/lightning.h"
#include "people/fire_thrower.h"
#include "people/shaman.h"
#include "people/villager.h"
#include "scene_fixture.h"

namespace {
std::atomic<bool> gCounting{false};
size_t gSizes[4096];
std::atomic<size_t> gCount{0};
}  // namespace

// The replacements pair malloc with free throughout; GCC cannot see that across them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        const size_t i = gCount.fetch_add(1);
        if (i < 4096) gSizes[i] = size;
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(Allocation, TicksAllocateOnlyNewPeopleAndEffects) {
    Settings s;
    s.armageddonTime = 10;
    SceneFixture f(800, 600, 5, false, s);
    CWorld& w = *f.world;
    for (int t = 0; t < 400; ++t) w.Tick();  // let the tribes form
    const std::set<size_t> allowed = {
        sizeof(CVillager), sizeof(CShaman),     sizeof(CFireThrower), sizeof(CConvertSpell),   sizeof(CSwirlMote),
        sizeof(CSparkle),  sizeof(CSpark),      sizeof(CGlowPuff),    sizeof(CFireball),       sizeof(CFireTrail),
        sizeof(CFlame),    sizeof(CGroundFire), sizeof(CLightning),   sizeof(CArmageddonSwirl)};
    // Normal play, then an Armageddon with its line-up and fight.
    for (int phase = 0; phase < 2; ++phase) {
        if (phase == 1) w.StartArmageddon();
        gCount = 0;
        gCounting = true;
        for (int t = 0; t < 300; ++t) w.Tick();
        gCounting = false;
        const size_t n = std::min<size_t>(gCount, 4096);
        EXPECT_GT(n, 0u);  // something was created, so the counter works
        for (size_t i = 0; i < n; ++i)
            EXPECT_TRUE(allowed.count(gSizes[i])) << "allocation of " << gSizes[i] << " bytes";
    }
}
