// The effect kinds: spells, particles, fire, lightning and the Armageddon glows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/armageddon_effects.h"
#include "effects/conversion.h"
#include "effects/fire.h"
#include "effects/lightning.h"
#include "platform/debug_log.h"
#include "scene_fixture.h"

namespace {

// The random source is a linear congruential generator; stepping it backwards lets a
// test decide what one particular draw returns.
constexpr uint32_t kLcgMul = 214013u;
constexpr uint32_t kLcgAdd = 2531011u;

uint32_t InverseMul() {
    uint32_t inv = kLcgMul; // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i) inv *= 2u - kLcgMul * inv;
    return inv;
}

uint32_t StepBack(uint32_t state, int steps) {
    const uint32_t inv = InverseMul();
    for (int k = 0; k < steps; ++k) state = (state - kLcgAdd) * inv;
    return state;
}

// Seeds so that the n-th Rand15() from now (n >= 1) returns value.
void SeedSoThatDraw(int n, int value) { SeedRandom(StepBack(static_cast<uint32_t>(value) << 16, n)); }

// Seeds so that the n-th and (n+1)-th Rand15() from now return first and second.
bool SeedSoThatDraws(int n, int first, int second) {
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

// Drives one effect as the frame loop does (Update and Erase, then Draw while it is
// alive) and returns the frame of each Draw.
std::vector<int> FrameRun(CProjectile* e, int maxTicks = 500) {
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

std::vector<int> Repeat(std::vector<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (auto [frame, count] : runs) out.insert(out.end(), count, frame);
    return out;
}

int CountKind(SceneFixture& f, int kind) {
    int n = 0;
    for (CProjectile* e : f.world->effects) n += e && e->kind == kind;
    return n;
}

bool AllEffectsFinite(SceneFixture& f) {
    for (CProjectile* e : f.world->effects)
        if (e && !(std::isfinite(e->x) && std::isfinite(e->y) && std::isfinite(e->vx) && std::isfinite(e->vy)))
            return false;
    return true;
}

// A scene emptied of its starting people and effects.
struct EmptyScene : SceneFixture {
    explicit EmptyScene(int w = 1024, int h = 768) : SceneFixture(w, h, 1) { Clear(); }

    int AddPerson(int kind, float px, float py, int tribe, int state = kStateIdle) {
        const int slot = world->CreatePerson(kind, px, py, tribe);
        world->people[slot]->state = state;
        return slot;
    }
    CProjectile* AddEffect(int kind, float px, float py, float pvx, float pvy, int param, int target) {
        const int slot = world->CreateEffect(kind, px, py, pvx, pvy, param, target);
        return slot >= 0 ? world->effects[slot] : nullptr;
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The effect base.

TEST(EffectBase, FreshEffectCoversOnePixelAndErasesIt) {
    EmptyScene f;
    f.background.Fill(MakeColour(10, 20, 30));
    CProjectile* e = f.AddEffect(kEffectFireTrail, 100.7f, 50.2f, 0, 0, 0, 0);
    EXPECT_EQ(e->age, 0);
    const int expected[4] = {100, 50, 101, 51};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e->drawRect[i], expected[i]);
        EXPECT_EQ(e->eraseRect[i], expected[i]);
    }
    int rect[4];
    e->Erase(rect);
    EXPECT_EQ(f.backBuffer.GetPixel(100, 50), MakeColour(10, 20, 30));
    EXPECT_EQ(f.backBuffer.GetPixel(101, 50), 0u);
    EXPECT_EQ(f.backBuffer.GetPixel(100, 51), 0u);

    // Negative positions truncate toward zero.
    CProjectile* left = f.AddEffect(kEffectFireTrail, -0.5f, -1.5f, 0, 0, 0, 0);
    EXPECT_EQ(left->drawRect[0], 0);
    EXPECT_EQ(left->drawRect[1], -1);
    left->Draw(rect);
    EXPECT_EQ(rect[0], -5); // 10 x 10 fixture frame centred on (0, -1)
    EXPECT_EQ(rect[1], -6);
}

TEST(EffectBase, IndexedColourDrawsOpaqueRectangles) {
    EmptyScene f;
    f.world->frames[834] = {12, 12, 0, 0}; // the white square and two columns of black sheet
    f.world->view.indexedColour = 1;
    f.backBuffer.Fill(MakeColour(50, 50, 50));
    CProjectile* e = f.AddEffect(kEffectGroundFire, 100, 100, 0, 0, 0, 0);
    int rect[4];
    e->Draw(rect);
    EXPECT_EQ(f.backBuffer.GetPixel(94, 94), 0xFFFFFFu);
    EXPECT_EQ(f.backBuffer.GetPixel(105, 105), 0u); // the sheet's black is copied as well
}

TEST(EffectBase, FrameOutsideTheTableDrawsNothing) {
    EmptyScene f;
    f.backBuffer.Fill(MakeColour(1, 2, 3));
    for (int frame : {kSpriteFrameCount, kSpriteFrameCapacity + 100000, -1}) {
        CProjectile* e = f.AddEffect(kEffectFireTrail, 100, 100, 0, 0, 0, 0);
        e->frame = frame;
        int rect[4];
        e->CProjectile::Draw(rect);
        EXPECT_EQ(rect[2] - rect[0], 0) << frame;
    }
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(f.backBuffer.GetPixel(x, y), MakeColour(1, 2, 3));
}

namespace {
std::vector<std::string> gEffectLog;
void RecordEffectLog(const char* text) { gEffectLog.push_back(text); }
}  // namespace

TEST(EffectBase, WarnsOfOverRunAndOfHugeSpritesOnlyWhenTheyTouchTheScreen) {
    // The size warning is sent only for a sprite that passes the on-screen test, so it
    // shows where that test's edges lie: touching an edge exactly counts as on screen.
    struct Case {
        int width, height;
        float x, y;
        bool warned;
    };
    const Case cases[] = {
        {640, 240, 500, 400, false},   // the largest size without a warning
        {641, 10, 500, 400, true},     {10, 241, 500, 400, true},
        {642, 10, -321, 400, true},    // right edge = 0
        {642, 10, -322, 400, false},   // right edge = -1
        {642, 10, 1345, 400, true},    // left edge = W
        {642, 10, 1346, 400, false},   // left edge = W + 1
        {10, 242, 500, -121, true},    // bottom edge = 0
        {10, 242, 500, -122, false},
        {10, 242, 500, 889, true},     // top edge = H
        {10, 242, 500, 890, false},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        f.world->frames[900] = {c.width, c.height, 0, 0};
        f.backBuffer.Fill(MakeColour(1, 2, 3));
        CProjectile* e = f.AddEffect(kEffectFireTrail, c.x, c.y, 0, 0, 0, 0);
        e->frame = 900;
        const int erase[4] = {5, 5, 12, 9};
        std::copy(erase, erase + 4, e->eraseRect);
        gEffectLog.clear();
        SetDebugLogListener(RecordEffectLog);
        int rect[4];
        e->CProjectile::Draw(rect);
        SetDebugLogListener(nullptr);
        const auto label = testing::Message() << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
        // The rectangle is returned whether or not anything was drawn.
        const int left = static_cast<int>(c.x) - c.width / 2, top = static_cast<int>(c.y) - c.height / 2;
        EXPECT_EQ(rect[0], left) << label;
        EXPECT_EQ(rect[1], top) << label;
        EXPECT_EQ(rect[2], left + c.width) << label;
        EXPECT_EQ(rect[3], top + c.height) << label;
        if (c.warned) {
            ASSERT_EQ(gEffectLog.size(), 1u) << label;
            EXPECT_EQ(gEffectLog[0], "*CProjectile: Projectile Draw size warning. Type 7, size 7,4\n") << label;
        } else {
            EXPECT_TRUE(gEffectLog.empty()) << label;
        }
        if (c.x == 500 && c.y == 400) {
            // Drawn all the same: the sheet's white corner lands at the top-left.
            EXPECT_EQ(f.backBuffer.GetPixel(left + 1, top + 1), 0xFFFFFFu) << label;
        }
    }

    // The over-run message is for a frame above the table's count; it does not stop the draw.
    struct FrameCase {
        int frame;
        bool overRun;
    };
    EmptyScene f;
    for (const FrameCase& c : {FrameCase{kSpriteFrameCount - 1, false}, FrameCase{kSpriteFrameCount, false},
                               FrameCase{kSpriteFrameCount + 1, true}}) {
        CProjectile* e = f.AddEffect(kEffectFireTrail, 100, 100, 0, 0, 0, 0);
        e->frame = c.frame;
        gEffectLog.clear();
        SetDebugLogListener(RecordEffectLog);
        int rect[4];
        e->CProjectile::Draw(rect);
        SetDebugLogListener(nullptr);
        EXPECT_EQ(gEffectLog, c.overRun ? std::vector<std::string>{"*CProjectile: Sprite over-run error\n"}
                                        : std::vector<std::string>{})
            << "frame " << c.frame;
    }
}

// ---------------------------------------------------------------------------
// The conversion spell.

TEST(ConvertSpellTimeline, FliesTwelveTicksConvertsForSixAndDiesOnTheTwentieth) {
    EmptyScene f;
    // Twenty unaligned people round the point where the spell stops.
    std::vector<int> slots;
    for (int i = 0; i < 20; ++i)
        slots.push_back(f.AddPerson(kKindVillager, 500.0f + (i % 5) * 10.0f, 520.0f + (i / 5) * 10.0f, 0));
    const int bystander = f.AddPerson(kKindVillager, 500, 500, 3); // a tribe member is never touched
    CProjectile* spell = f.AddEffect(kEffectConvertSpell, 520, 400, 0, 10, 2, 0);

    auto convertedCount = [&] {
        int n = 0;
        for (CPerson* p : f.world->people) n += p && p->tribe == 2;
        return n;
    };
    std::vector<int> convertedAfter;
    int rect[4];
    for (int update = 1; update <= 18; ++update) {
        spell->Update();
        spell->Erase(rect);
        EXPECT_EQ(spell->dead, 0) << "update " << update;
        spell->Draw(rect);
        convertedAfter.push_back(convertedCount());
        if (update <= 12) {
            EXPECT_FLOAT_EQ(spell->y, 400.0f + 10.0f * update);
        }
    }
    EXPECT_FLOAT_EQ(spell->y, 520.0f); // 120 pixels from the start, where it stays
    for (int update = 1; update <= 12; ++update) EXPECT_EQ(convertedAfter[update - 1], 0);
    EXPECT_GT(convertedAfter[12], 0);             // the 13th update converts...
    EXPECT_LT(convertedAfter[12], 20);            // ...only some of those in reach
    EXPECT_EQ(convertedAfter[17], 20);            // age 17 takes everybody left in reach
    EXPECT_EQ(f.PeopleCount(), 21);               // replaced people keep their number
    EXPECT_EQ(f.Person(bystander)->tribe, 3);

    // The 19th update is idle: a newcomer in reach is left alone.
    ASSERT_EQ(spell->age, 18);
    const int late = f.AddPerson(kKindVillager, 520, 520, 0);
    spell->Update();
    EXPECT_EQ(f.Person(late)->tribe, 0);
    EXPECT_EQ(spell->dead, 0);
    spell->Update();
    EXPECT_EQ(spell->dead, 1);
}

TEST(ConvertSpellTimeline, RunsToTheEndInTheFrameLoop) {
    EmptyScene f;
    const int slot = f.AddPerson(kKindVillager, 300, 420, 0);
    f.world->CreateEffect(kEffectConvertSpell, 300, 300, 0, 10, 4, 0);
    CProjectile* spell = f.Effect(0);
    for (int tick = 1; tick <= 19; ++tick) {
        f.world->Tick();
        ASSERT_EQ(f.Effect(0), spell) << "tick " << tick;
    }
    f.world->Tick();
    EXPECT_NE(f.Effect(0), spell); // removed in the 20th tick (the slot may hold a newcomer)
    ASSERT_NE(f.Person(slot), nullptr);
    EXPECT_EQ(f.Person(slot)->tribe, 4);
}

TEST(ConvertSpellReach, TakesUnalignedPeopleStrictlyWithinEighty) {
    struct Case {
        float dx, dy;
        int tribe;
        bool converted;
    };
    const Case cases[] = {
        {79.9f, 0, 0, true},  {80.0f, 0, 0, false}, {0, -79.9f, 0, true}, {48, 64, 0, false},
        {47.9f, 64, 0, true}, {0, 0, 1, false},     {10, 0, 2, false},    {10, 10, 4, false},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        const int slot = f.AddPerson(kKindVillager, 400 + c.dx, 300 + c.dy, c.tribe);
        CProjectile* spell = f.AddEffect(kEffectConvertSpell, 400, 300, 0, 0, 2, 0);
        spell->age = 17; // the last converting tick takes everybody in reach
        spell->Update();
        const CPerson* p = f.Person(slot); // a fire thrower, if replaced, takes the same slot
        ASSERT_NE(p, nullptr);
        const int expected = c.converted ? 2 : c.tribe;
        EXPECT_EQ(p->tribe, expected) << c.dx << ", " << c.dy << " tribe " << c.tribe;
    }
}

TEST(ConvertSpellDraws, TwoDrawsDecideSkipJoinOrReplace) {
    struct Case {
        int age, r1, r2;
        int kind, tribe; // of the person in the slot afterwards
    };
    const Case cases[] = {
        {12, 20000, 0, kKindVillager, 0},        // skipped; r1 is drawn all the same
        {16, 20000, 0, kKindVillager, 0},        // still skipped at 16
        {17, 20000, 0, kKindVillager, 3},        // at 17 nobody is skipped
        {12, 20001, 30000, kKindVillager, 3},    // joins the tribe
        {12, 20001, 30001, kKindFireThrower, 3}, // replaced by a fire thrower
        {17, 0, 32767, kKindFireThrower, 3},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        f.AddPerson(kKindVillager, 405, 300, 1); // in reach but of a tribe: no draws
        const int slot = f.AddPerson(kKindVillager, 412.5f, 291.25f, 0);
        f.AddPerson(kKindVillager, 900, 700, 0); // out of reach: no draws
        CProjectile* spell = f.AddEffect(kEffectConvertSpell, 400, 300, 0, 0, 3, 0);
        spell->age = c.age;
        ASSERT_TRUE(SeedSoThatDraws(1, c.r1, c.r2));
        const uint32_t start = RandomState();
        spell->Update();
        const uint32_t after = RandomState();
        const auto label = testing::Message() << "age " << c.age << " r1 " << c.r1 << " r2 " << c.r2;
        const CPerson* p = f.Person(slot);
        ASSERT_NE(p, nullptr) << label;
        EXPECT_EQ(p->kind, c.kind) << label;
        EXPECT_EQ(p->tribe, c.tribe) << label;
        EXPECT_FLOAT_EQ(p->x, 412.5f) << label;
        EXPECT_FLOAT_EQ(p->y, 291.25f) << label;
        EXPECT_EQ(f.Person(0)->tribe, 1) << label;
        EXPECT_EQ(f.Person(2)->tribe, 0) << label;
        EXPECT_EQ(f.PeopleCount(), 3) << label;
        if (c.tribe == 0) {
            // A skipped person costs exactly one draw.
            SeedRandom(start);
            Rand15();
            EXPECT_EQ(RandomState(), after) << label;
        }
    }
}

TEST(ConvertSpellReplacement, FireThrowerTakesTheLowestFreeSlotOnTheSpot) {
    EmptyScene f;
    f.AddPerson(kKindVillager, 10, 10, 1);               // slot 0
    const int victim = f.AddPerson(kKindVillager, 205, 196, 0); // slot 1
    delete f.world->people[0]; // slot 0 freed earlier
    f.world->people[0] = nullptr;
    CProjectile* spell = f.AddEffect(kEffectConvertSpell, 200, 200, 0, 0, 4, 0);
    spell->age = 12;
    ASSERT_TRUE(SeedSoThatDraws(1, 20001, 30001));
    spell->Update();
    EXPECT_EQ(f.Person(victim), nullptr); // the old person is gone
    const CPerson* thrower = f.Person(0);
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(thrower->kind, kKindFireThrower);
    EXPECT_EQ(thrower->tribe, 4);
    EXPECT_FLOAT_EQ(thrower->x, 205.0f);
    EXPECT_FLOAT_EQ(thrower->y, 196.0f);
    EXPECT_EQ(thrower->state, kStateIdle);
}

TEST(ConvertSpellDraw, ShowsTheColumnSheddingSparklesAndFromAgeTwelveARing) {
    EmptyScene f;
    CProjectile* spell = f.AddEffect(kEffectConvertSpell, 500, 400, 0, 10, 1, 0);
    std::vector<int> frames;
    int rect[4];
    for (int k = 0; k < 7; ++k) {
        spell->Draw(rect);
        frames.push_back(spell->frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{346, 347, 348, 349, 350, 345, 346}));
    EXPECT_EQ(CountKind(f, kEffectSparkle), 70);
    EXPECT_EQ(CountKind(f, kEffectSwirlMote), 0); // no ring while flying
    for (CProjectile* e : f.world->effects) {
        if (!e || e == spell) continue;
        EXPECT_FLOAT_EQ(e->x, 500.0f); // sparkles start one step ahead of the spell
        EXPECT_FLOAT_EQ(e->y, 410.0f);
        EXPECT_LE(std::fabs(e->vx), 1.5f + 1e-6f);
        EXPECT_LE(std::fabs(e->vy), 1.5f + 1e-6f);
    }

    for (int age : {12, 19}) {
        EmptyScene g;
        CProjectile* s = g.AddEffect(kEffectConvertSpell, 500, 400, 0, 10, 1, 0);
        s->age = age;
        s->Draw(rect);
        EXPECT_EQ(CountKind(g, kEffectSwirlMote), 10);
        const float radius = static_cast<float>(age + 68);
        for (CProjectile* e : g.world->effects) {
            if (!e || e->kind != kEffectSwirlMote) continue;
            const float ox = e->x - 500, oy = e->y - 400;
            EXPECT_NEAR(std::hypot(ox, oy), radius, 1e-3f);
            EXPECT_NEAR(std::hypot(e->vx, e->vy), 3.0f, 1e-4f);
            EXPECT_NEAR(ox * e->vx + oy * e->vy, 0.0f, 2e-3f); // along the circle's tangent
        }
    }
}

TEST(ConvertSpellDraw, ARingTurnOfZeroSkipsThatMote) {
    EmptyScene f;
    CProjectile* spell = f.AddEffect(kEffectConvertSpell, 500, 400, 0, 10, 1, 0);
    spell->age = 12;
    // Ten sparkles take six draws each (two for the velocity, four in their Init); the
    // ring's first turn is the 61st draw.
    SeedSoThatDraw(61, 0);
    int rect[4];
    spell->Draw(rect);
    EXPECT_EQ(CountKind(f, kEffectSwirlMote), 9);
    EXPECT_TRUE(AllEffectsFinite(f));
    for (CProjectile* e : f.world->effects)
        if (e && e->kind == kEffectSwirlMote) {
            EXPECT_NEAR(std::hypot(e->x - 500, e->y - 400), 80.0f, 1e-3f);
        }
}

// ---------------------------------------------------------------------------
// Motes, sparkles and sparks.

TEST(EffectFrameRuns, SwirlMoteShowsSixFramesAndShedsTwelveSparks) {
    EmptyScene f;
    CProjectile* mote = f.AddEffect(kEffectSwirlMote, 300, 300, 3, 0, 0, 0);
    EXPECT_EQ(FrameRun(mote), (std::vector<int>{345, 346, 347, 348, 349, 350}));
    EXPECT_EQ(CountKind(f, kEffectSpark), 12);
    for (CProjectile* e : f.world->effects)
        if (e && e->kind == kEffectSpark) {
            EXPECT_EQ(e->param, 1);
        }
    // Seven updates turned the velocity by 0.05 each, keeping its speed.
    EXPECT_NEAR(std::hypot(mote->vx, mote->vy), 3.0f, 1e-4f);
    EXPECT_NEAR(std::atan2(mote->vy, mote->vx), 0.35f, 1e-4f);
}

TEST(EffectFrameRuns, SparkleRunsByColourVariant) {
    struct Case {
        int variant;
        int first;
    };
    const Case cases[] = {{0, 825}, {1, 861}, {2, 870}, {3, 879}, {4, 879}};
    for (const Case& c : cases) {
        EmptyScene f;
        CProjectile* e = f.AddEffect(kEffectSparkle, 300, 300, 0, 0, 7, 0);
        e->param = c.variant;
        e->age = -100; // long enough to reach the last colour step
        const std::vector<int> frames = FrameRun(e, 40);
        std::vector<int> expected;
        for (int k = 1; k <= 40; ++k) expected.push_back(c.first + std::min(9, k / 3));
        EXPECT_EQ(frames, expected) << "variant " << c.variant;
    }
}

TEST(EffectFrameRuns, SparkleInitDrawsAgeSpinAndVariantInOrder) {
    // Draw 1 is the age, 2 the side of the spin, 3 its size, 4 the colour variant.
    struct AgeCase {
        int draw, age;
    };
    for (const AgeCase& c : {AgeCase{32767, 10}, AgeCase{3276, 1}, AgeCase{3275, 0}}) {
        EmptyScene f;
        SeedSoThatDraw(1, c.draw);
        EXPECT_EQ(f.AddEffect(kEffectSparkle, 300, 300, 0, 0, 3, 0)->age, c.age) << c.draw;
    }
    struct SpinCase {
        int side, size;
        float spin;
    };
    const SpinCase spins[] = {{16385, 0, -0.2f}, {16385, 16384, -1.2f}, {16384, 0, 0.2f}, {0, 32767, 1.2f}};
    for (const SpinCase& c : spins) {
        EmptyScene f;
        ASSERT_TRUE(SeedSoThatDraws(2, c.side, c.size));
        const auto* s = static_cast<const CSparkle*>(f.AddEffect(kEffectSparkle, 300, 300, 0, 0, 3, 0));
        EXPECT_FLOAT_EQ(s->spin, c.spin) << c.side << ", " << c.size;
    }
    struct VariantCase {
        int draw, variant;
    };
    for (const VariantCase& c : {VariantCase{32767, 4}, VariantCase{0, 0}, VariantCase{16384, 2}}) {
        EmptyScene f;
        SeedSoThatDraw(4, c.draw);
        EXPECT_EQ(f.AddEffect(kEffectSparkle, 300, 300, 0, 0, 3, 0)->param, c.variant) << c.draw;
    }
}

TEST(EffectFrameRuns, SparkleStartingAtTenDiesInItsSeventhUpdate) {
    EmptyScene f;
    SeedSoThatDraw(1, 32767);
    CProjectile* e = f.AddEffect(kEffectSparkle, 300, 300, 1, 0, 0, 0);
    ASSERT_EQ(e->age, 10);
    EXPECT_EQ(FrameRun(e).size(), 6u);
}

TEST(EffectFrameRuns, SparkRunsByColourAndDriftsUpLeft) {
    struct Case {
        int param;
        int first;
    };
    const Case cases[] = {{1, 819}, {2, 836}, {3, 842}, {4, 848}, {7, 848}, {0, 848}};
    for (const Case& c : cases) {
        EmptyScene f;
        CProjectile* e = f.AddEffect(kEffectSpark, 300, 300, 5, 5, c.param, 0);
        e->age = -100;
        e->step = 0;
        const std::vector<int> frames = FrameRun(e, 30);
        std::vector<int> expected;
        for (int k = 1; k <= 30; ++k) expected.push_back(c.first + std::min(5, k / 3));
        EXPECT_EQ(frames, expected) << "param " << c.param;
        EXPECT_GE(e->vx, -1.0f);
        EXPECT_LE(e->vx, 0.0f);
    }
    // The creator's velocity counts for the first tick only.
    EmptyScene f;
    CProjectile* e = f.AddEffect(kEffectSpark, 300, 300, 5, -4, 1, 0);
    e->Update();
    EXPECT_FLOAT_EQ(e->x, 305.0f);
    EXPECT_FLOAT_EQ(e->y, 296.0f);
    EXPECT_TRUE(e->vx == 0.0f || e->vx == -1.0f);
    EXPECT_TRUE(e->vy == 0.0f || e->vy == -1.0f);
}

TEST(EffectFrameRuns, SparkLifetimeFollowsItsRandomAge) {
    struct Case {
        int ageDraw; // Rand15 for RandomInt(7)
        int age;
        size_t draws;
    };
    const Case cases[] = {{0, 0, 15}, {32767, 7, 8}};
    for (const Case& c : cases) {
        EmptyScene f;
        SeedSoThatDraw(1, c.ageDraw);
        CProjectile* e = f.AddEffect(kEffectSpark, 300, 300, 0, 0, 1, 0);
        ASSERT_EQ(e->age, c.age);
        EXPECT_EQ(FrameRun(e).size(), c.draws);
    }
}

// ---------------------------------------------------------------------------
// Fireball and fire.

TEST(FireballTimeline, AHitLeavesNoGroundFireAndAMissLeavesSix) {
    struct Case {
        float targetX;
        bool targetExists;
        int flightDraws; // frames of 854 before the burst
        int groundFires;
    };
    const Case cases[] = {
        {200, true, 8, 0},    // reached after nine updates, 10 pixels short
        {900, true, 29, 6},   // out of reach: a full flight
        {200, false, 29, 6},  // the target is gone: a full flight, like a miss
    };
    for (const Case& c : cases) {
        EmptyScene f;
        const int victim = f.AddPerson(kKindVillager, c.targetX, 100, 2);
        if (!c.targetExists) {
            delete f.world->people[victim];
            f.world->people[victim] = nullptr;
        }
        CProjectile* ball = f.AddEffect(kEffectFireball, 100, 100, 10, 0, 1, victim);
        std::vector<int> expected(c.flightDraws, 854);
        for (int k = 0; k < 6; ++k) expected.push_back(1173 + k);
        EXPECT_EQ(FrameRun(ball), expected) << "target at " << c.targetX;
        EXPECT_EQ(CountKind(f, kEffectGroundFire), c.groundFires) << "target at " << c.targetX;
        EXPECT_EQ(static_cast<CFireball*>(ball)->hitTarget, c.groundFires == 0 ? 1 : 0);
    }
}

TEST(FireballTimeline, TheBlastComesOnceAtAgeThirtyOne) {
    for (bool hit : {true, false}) {
        EmptyScene f;
        // A bystander of another tribe where the ball will burst.
        const float burstX = hit ? 190.0f : 400.0f;
        const int bystander = f.AddPerson(kKindVillager, burstX, 105, 3);
        const int victim = f.AddPerson(kKindVillager, hit ? 200.0f : 5000.0f, 100, 2);
        CProjectile* ball = f.AddEffect(kEffectFireball, 100, 100, 10, 0, 1, victim);
        int rect[4];
        int blastUpdate = 0;
        for (int update = 1; update <= 40 && !ball->dead; ++update) {
            ball->Update();
            ball->Erase(rect);
            if (!blastUpdate && f.Person(bystander)->state == kStateKnockedBack) blastUpdate = update;
            if (!ball->dead) ball->Draw(rect);
        }
        EXPECT_EQ(blastUpdate, hit ? 10 : 32) << (hit ? "hit" : "miss");
        EXPECT_EQ(f.Person(bystander)->wounds, 2) << (hit ? "hit" : "miss");
    }
}

TEST(FireballTimeline, TrailPuffsLieAheadOnTheNextStretch) {
    EmptyScene f;
    CProjectile* ball = f.AddEffect(kEffectFireball, 100, 200, 10, -5, 1, -1);
    ball->Update();
    std::vector<std::pair<float, float>> puffs;
    for (CProjectile* e : f.world->effects)
        if (e && e->kind == kEffectFireTrail) {
            puffs.push_back({e->x, e->y});
            EXPECT_LE(std::fabs(e->vx), 0.5f + 1e-6f);
            EXPECT_LE(std::fabs(e->vy), 0.5f + 1e-6f);
        }
    ASSERT_EQ(puffs.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(puffs[k].first, 110.0f + 2.0f * k, 1e-4f);
        EXPECT_NEAR(puffs[k].second, 195.0f - 1.0f * k, 1e-4f);
    }
}

TEST(FireballBlast, ReachesSquaredDistanceBelowTwoTwentyFive) {
    struct Case {
        float dx, dy;
        bool hit;
    };
    const Case cases[] = {
        {14.9966f, 0, true}, // 224.9
        {15, 0, false},      // 225
        {9, 12, false},      // 225
        {0, -14.99f, true},  {-10.6f, 10.6f, true}, {-10.61f, 10.61f, false},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        const int slot = f.AddPerson(kKindVillager, 500 + c.dx, 400 + c.dy, 2);
        CProjectile* ball = f.AddEffect(kEffectFireball, 500, 400, 0, 0, 1, -1);
        ball->age = 31;
        static_cast<CFireball*>(ball)->hitTarget = 1;
        ball->Update();
        EXPECT_EQ(f.Person(slot)->state == kStateKnockedBack, c.hit) << c.dx << ", " << c.dy;
    }
}

TEST(FireballBlast, SparesTheThrowersTribeTheUnalignedShamansAndTheDying) {
    struct Case {
        int kind, tribe, state;
        bool wounded;
    };
    const Case cases[] = {
        {kKindVillager, 2, kStateIdle, true},
        {kKindVillager, 4, kStateFighting, true},
        {kKindVillager, 2, kStateKnockedBack, true},
        {kKindVillager, 3, kStatePunching, true},
        {kKindFireThrower, 3, kStateThrowing, true},
        {kKindFireThrower, 2, kStateRecovering, true},
        {kKindVillager, 1, kStateIdle, false},     // the thrower's own tribe
        {kKindFireThrower, 1, kStateIdle, false},
        {kKindVillager, 0, kStateWandering, false}, // unaligned
        {kKindVillager, -1, kStateIdle, false},
        {kKindShaman, 2, kStateIdle, false},
        {kKindVillager, 2, kStateDying, false},
        {kKindVillager, 2, kStateSpiritRising, false},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        const int slot = f.AddPerson(c.kind, 505, 400, c.tribe, c.state);
        CPerson* p = f.Person(slot);
        p->wounds = 3;
        p->timer = 17;
        CProjectile* ball = f.AddEffect(kEffectFireball, 500, 400, 0, 0, 1, -1);
        ball->age = 31;
        static_cast<CFireball*>(ball)->hitTarget = 1;
        ball->Update();
        const auto label = testing::Message() << "kind " << c.kind << " tribe " << c.tribe << " state " << c.state;
        EXPECT_EQ(p->wounds, c.wounded ? 5 : 3) << label;
        EXPECT_EQ(p->state, c.wounded ? kStateKnockedBack : c.state) << label;
        EXPECT_EQ(p->timer, c.wounded ? 3 : 17) << label;
    }
}

TEST(FireballBlast, FreesTheLineUpPlaceOfAPersonStandingInIt) {
    struct Case {
        int state, target;
        bool freed;
    };
    const Case cases[] = {
        {kStateLiningUp, 5, true},
        {kStateLiningUp, 0, true},
        {kStateLiningUp, -1, false}, // walking to a place it has not claimed
        {kStateFighting, 5, false},  // target is an enemy slot, not a line-up place
    };
    for (const Case& c : cases) {
        EmptyScene f;
        SlotTable& table = f.world->lineUp[3 - 1];
        for (int i = 0; i < kSlotTableSize; ++i) table.flag[i] = 1;
        const int slot = f.AddPerson(kKindVillager, 500, 410, 3, c.state);
        f.Person(slot)->target = c.target;
        CProjectile* ball = f.AddEffect(kEffectFireball, 500, 400, 0, 0, 1, -1);
        ball->age = 31;
        ball->Update();
        int cleared = 0;
        for (int i = 0; i < kSlotTableSize; ++i) cleared += table.flag[i] == 0;
        EXPECT_EQ(cleared, c.freed ? 1 : 0) << "state " << c.state << " target " << c.target;
        if (c.freed) {
            EXPECT_EQ(table.flag[c.target], 0);
        }
        for (int t : {0, 1, 3})
            for (int i = 0; i < kSlotTableSize; ++i) ASSERT_EQ(f.world->lineUp[t].flag[i], 0);
        EXPECT_EQ(f.Person(slot)->state, kStateKnockedBack);
    }
}

TEST(FireballBlast, GroundFiresLandAroundAndBelowTheBurst) {
    EmptyScene f;
    CProjectile* ball = f.AddEffect(kEffectFireball, 500, 400, 0, 0, 1, -1);
    ball->age = 30;
    for (int k = 0; k < 6; ++k) ball->Update();
    ASSERT_EQ(CountKind(f, kEffectGroundFire), 6);
    for (CProjectile* e : f.world->effects) {
        if (!e || e->kind != kEffectGroundFire) continue;
        EXPECT_GE(e->x, 495.0f);
        EXPECT_LE(e->x, 505.0f);
        EXPECT_GE(e->y, 400.0f);
        EXPECT_LE(e->y, 410.0f);
        EXPECT_EQ(e->param, 2);
    }
}

TEST(EffectFrameRuns, FireTrailFlameAndGroundFire) {
    EmptyScene f;
    CProjectile* trail = f.AddEffect(kEffectFireTrail, 300, 300, 0.5f, -0.5f, 0, 0);
    EXPECT_EQ(FrameRun(trail), (std::vector<int>{855, 856, 857, 858, 859, 860}));
    EXPECT_FLOAT_EQ(trail->x, 303.5f); // moved in all seven updates
    EXPECT_FLOAT_EQ(trail->y, 296.5f);

    // A flame steps on in the draws that find its beat at 0: three draws per frame.
    CProjectile* flame = f.AddEffect(kEffectFlame, 300, 300, 0, -3, 0, 0);
    EXPECT_EQ(FrameRun(flame), Repeat({{893, 3}, {894, 3}, {895, 3}, {896, 3}}));
    EXPECT_FLOAT_EQ(flame->y, 300.0f - 3 * 13);
}

TEST(EffectFrameRuns, GroundFireBurnsUpToSixtyTwoUpdatesSendingUpTwoFlames) {
    struct Case {
        int ageDraw;
        int updates;
    };
    const Case cases[] = {{0, 62}, {32767, 42}};
    for (const Case& c : cases) {
        EmptyScene f;
        SeedSoThatDraw(1, c.ageDraw);
        CProjectile* fire = f.AddEffect(kEffectGroundFire, 300, 300, 0, 0, 2, 0);
        int updates = 0;
        int rect[4];
        int flames = 0;
        while (!fire->dead && updates < 100) {
            for (CProjectile*& e : f.world->effects)
                if (e && e != fire) {
                    ASSERT_EQ(e->kind, kEffectFlame);
                    EXPECT_GE(e->x, 296.0f);
                    EXPECT_LE(e->x, 304.0f);
                    EXPECT_FLOAT_EQ(e->y, 300.0f);
                    EXPECT_LE(e->vy, -2.0f);
                    EXPECT_GE(e->vy, -4.0f);
                    delete e;
                    e = nullptr;
                    ++flames;
                }
            fire->Update();
            fire->Erase(rect);
            ++updates;
            EXPECT_EQ(fire->frame, 834);
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(flames + CountKind(f, kEffectFlame), 2 * c.updates);
    }
}

// ---------------------------------------------------------------------------
// Lightning: the pixel line and the bolts.

namespace {
using PointSet = std::set<std::pair<int, int>>;

PointSet PaintedPoints(const Surface& s) {
    PointSet points;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) != 0) points.insert({x, y});
    return points;
}
}  // namespace

TEST(LightningPixelLine, WalksFromTheStartTowardTheEnd) {
    struct Case {
        int x0, y0, x1, y1;
        PointSet painted;
    };
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}}},
        {5, 5, 5, 5, {}},
        {5, 5, 6, 5, {{5, 5}, {6, 5}}},
        {3, 1, 0, 0, {{3, 1}, {4, 1}, {2, 1}, {1, 0}, {2, 0}}},
        {0, 0, 0, 3, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}},
        {2, 0, 0, 2, {{2, 0}, {3, 0}, {1, 1}, {2, 1}}},
        {1, 1, 3, 7, {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {2, 4}, {3, 4}, {2, 5}, {3, 5}, {3, 6}, {4, 6}}},
    };
    for (const Case& c : cases) {
        EmptyScene f(16, 16);
        f.screen.Fill(0);
        f.world->DrawPixelLine(c.x0, c.y0, c.x1, c.y1, MakeColour(1, 2, 3), &f.screen);
        EXPECT_EQ(PaintedPoints(f.screen), c.painted) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        for (auto [x, y] : c.painted) EXPECT_EQ(f.screen.GetPixel(x, y), MakeColour(1, 2, 3));
    }
}

TEST(LightningPixelLine, RestoreGivesBothPixelsThePointsOwnBackground) {
    EmptyScene f(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) f.background.SetPixel(x, y, MakeColour(x + 1, y + 1, 7));
    f.screen.Fill(0);
    f.world->RestorePixelLine(0, 0, 3, 1);
    EXPECT_EQ(f.screen.GetPixel(0, 0), MakeColour(1, 1, 7));
    EXPECT_EQ(f.screen.GetPixel(1, 0), MakeColour(2, 1, 7)); // a point itself, painted last
    EXPECT_EQ(f.screen.GetPixel(2, 0), MakeColour(2, 1, 7)); // right of (1, 0): not its own (3, 1, 7)
    EXPECT_EQ(f.screen.GetPixel(2, 1), MakeColour(3, 2, 7));
    EXPECT_EQ(f.screen.GetPixel(3, 1), MakeColour(3, 2, 7));
    EXPECT_EQ(PaintedPoints(f.screen).size(), 5u);

    // Points just left of the screen and below it read nothing outside the background.
    f.screen.Fill(0);
    f.world->RestorePixelLine(-1, 3, -1, 6);
    EXPECT_EQ(PaintedPoints(f.screen), (PointSet{{0, 3}, {0, 4}, {0, 5}}));
    for (int y = 3; y < 6; ++y) EXPECT_EQ(f.screen.GetPixel(0, y), MakeColour(1, y + 1, 7));
    f.screen.Fill(0);
    f.world->RestorePixelLine(-5, 20, 40, -9); // mostly off the surface
    f.world->RestorePixelLine(15, 2, 20, 2);   // the last column's neighbour is off it
    EXPECT_EQ(f.screen.GetPixel(15, 2), MakeColour(16, 3, 7));
}

namespace {
// A scene with the same striped picture on the background and the screen, and one
// person to strike. The stripes run across, so restoring a point's right-hand
// neighbour from the point itself gives back the picture exactly.
struct LightningScene : EmptyScene {
    int victim;
    LightningScene(float tx, float ty) : EmptyScene(640, 480) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) background.SetPixel(x, y, MakeColour(y & 63, (3 * y) & 255, 40));
        BitBlt(&screen, 0, 0, 640, 480, &background, 0, 0, SRCCOPY);
        victim = AddPerson(kKindVillager, tx, ty, 2);
    }
    int ChangedPixels() {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += screen.GetPixel(x, y) != background.GetPixel(x, y);
        return n;
    }
};
}  // namespace

TEST(LightningBolt, JoinsCasterAndTargetInFourteenJaggedSegments) {
    LightningScene f(240, 100);
    auto* bolt = static_cast<CLightning*>(f.AddEffect(kEffectLightning, 100, 100, 0, 0, 1, f.victim));
    int rect[4];
    bolt->Draw(rect);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(bolt->boltX[c], 100.0f);
        EXPECT_FLOAT_EQ(bolt->boltY[c], 100.0f);
        EXPECT_NEAR(bolt->boltX[70 + c], 240.0f, 1e-3f);
        EXPECT_NEAR(bolt->boltY[70 + c], 100.0f, 1e-3f);
        for (int j = 1; j <= 13; ++j) {
            const float along = bolt->boltX[5 * j + c] - (100.0f + 10.0f * j);
            EXPECT_GE(along, -10.0f - 1e-3f);
            EXPECT_LE(along, 10.0f + 1e-3f);
            EXPECT_GE(bolt->boltY[5 * j + c], 90.0f);
            EXPECT_LE(bolt->boltY[5 * j + c], 110.0f);
        }
    }
    EXPECT_GT(f.ChangedPixels(), 0);
    EXPECT_EQ(f.backBuffer.GetPixel(170, 100), 0u); // the back buffer is never touched
    EXPECT_EQ(rect[0], 100);
    EXPECT_EQ(rect[2], 100);
    EXPECT_EQ(rect[1], 100);
    EXPECT_EQ(rect[3], 100);
}

TEST(LightningBolt, DrawsTheColourThenTheXThenTheYOffsets) {
    struct Case {
        int draw, value;
        int channel; // 0 red, 1 green, 2 blue; -1: the first inner point's x, -2 its y
        float expected;
    };
    const Case cases[] = {
        {1, 32767, 2, 255}, {1, 0, 2, 155}, {2, 32767, 1, 200},
        {2, 0, 1, 100},     {3, 32767, 0, 200}, {3, 0, 0, 100},
        {4, 32767, -1, 120}, {4, 0, -1, 100}, {5, 32767, -2, 110}, {5, 0, -2, 90},
    };
    for (const Case& c : cases) {
        LightningScene f(240, 100);
        f.screen.Fill(0);
        auto* bolt = static_cast<CLightning*>(f.AddEffect(kEffectLightning, 100, 100, 0, 0, 1, f.victim));
        SeedSoThatDraw(c.draw, c.value);
        int rect[4];
        bolt->Draw(rect);
        const PointSet painted = PaintedPoints(f.screen);
        ASSERT_FALSE(painted.empty());
        const uint32_t colour = f.screen.GetPixel(painted.begin()->first, painted.begin()->second);
        const float got = c.channel == 0   ? RedOf(colour)
                          : c.channel == 1 ? GreenOf(colour)
                          : c.channel == 2 ? BlueOf(colour)
                          : c.channel == -1 ? bolt->boltX[5]
                                            : bolt->boltY[5];
        EXPECT_NEAR(got, c.expected, 1e-3f) << "draw " << c.draw << " value " << c.value;
    }
}

TEST(LightningBolt, ColourStaysInItsBoundsAndIsSharedByTheThreeBolts) {
    LightningScene f(400, 300);
    auto* bolt = static_cast<CLightning*>(f.AddEffect(kEffectLightning, 100, 100, 0, 0, 1, f.victim));
    int rect[4];
    for (int k = 0; k < 200; ++k) {
        f.screen.Fill(0);
        bolt->Draw(rect);
        std::set<uint32_t> colours;
        for (auto [x, y] : PaintedPoints(f.screen)) colours.insert(f.screen.GetPixel(x, y));
        ASSERT_EQ(colours.size(), 1u);
        const uint32_t c = *colours.begin();
        EXPECT_GE(RedOf(c), 100);
        EXPECT_LE(RedOf(c), 200);
        EXPECT_GE(GreenOf(c), 100);
        EXPECT_LE(GreenOf(c), 200);
        EXPECT_GE(BlueOf(c), 155);
        EXPECT_LE(BlueOf(c), 255);
    }
}

TEST(LightningTimeline, DrawnFourTimesThenErasedToThePixel) {
    LightningScene f(300, 350);
    auto* bolt = f.AddEffect(kEffectLightning, 200, 90, 0, 0, 1, f.victim);
    int rect[4];
    // Created during the person pass, it is erased before its first Draw: nothing changes.
    f.screen.SetPixel(0, 0, 0xABCDEFu);
    bolt->Update();
    bolt->Erase(rect);
    EXPECT_EQ(f.screen.GetPixel(0, 0), 0xABCDEFu);
    f.screen.SetPixel(0, 0, f.background.GetPixel(0, 0));
    int draws = 0;
    while (!bolt->dead) {
        bolt->Draw(rect);
        ++draws;
        EXPECT_GT(f.ChangedPixels(), 0);
        bolt->Update();
        bolt->Erase(rect);
        EXPECT_EQ(f.ChangedPixels(), 0) << "after draw " << draws;
    }
    EXPECT_EQ(draws, 4);
}

TEST(LightningTimeline, EndsWithoutDrawingWhenTheTargetIsGone) {
    for (int target : {-1, 7, 200, 100000}) {
        LightningScene f(300, 350);
        auto* bolt = f.AddEffect(kEffectLightning, 200, 90, 0, 0, 1, target == 7 ? f.victim + 7 : target);
        int rect[4];
        bolt->Update();
        bolt->Erase(rect);
        bolt->Draw(rect);
        EXPECT_EQ(bolt->dead, 1) << target;
        EXPECT_EQ(f.ChangedPixels(), 0) << target;
    }
}

TEST(LightningTimeline, BoltsOffTheScreenEdgeAreClipped) {
    LightningScene f(-30, 470);
    auto* bolt = f.AddEffect(kEffectLightning, 630, 5, 0, 0, 1, f.victim);
    int rect[4];
    for (int k = 0; k < 4; ++k) {
        bolt->Draw(rect);
        bolt->Update();
        bolt->Erase(rect);
        EXPECT_EQ(f.ChangedPixels(), 0);
    }
}

// ---------------------------------------------------------------------------
// The Armageddon swirl and glow puff.

TEST(EffectFrameRuns, SwirlAndPuffRunsByStartingStep) {
    struct Case {
        int kind;
        int stepDraw; // Rand15 for the starting step
        std::vector<int> frames;
    };
    const Case cases[] = {
        {kEffectArmageddonSwirl, 0, Repeat({{345, 19}, {346, 20}, {347, 20}, {348, 20}, {349, 20}, {350, 1}})},
        {kEffectArmageddonSwirl, 32767, Repeat({{345, 9}, {346, 20}, {347, 20}, {348, 20}, {349, 20}, {350, 1}})},
        {kEffectGlowPuff, 32767, {347, 347, 348, 348, 349, 349, 350}},
        {kEffectGlowPuff, 0, {345, 346, 346, 347, 347, 348, 348, 349, 349, 350}},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        SeedSoThatDraw(1, c.stepDraw);
        CProjectile* e = f.AddEffect(c.kind, 512, 384, 0.5f, -0.25f, 0, 0);
        EXPECT_EQ(FrameRun(e), c.frames) << "kind " << c.kind << " draw " << c.stepDraw;
    }
}

TEST(ArmageddonSwirlPull, EachAxisIsPulledTowardTheCentreUpToFifteen) {
    struct Case {
        float offset, v; // position relative to the centre line, and speed, before the move
        float vAfter;
    };
    const Case cases[] = {
        {0, 0, 0},      // lands on the line: unchanged
        {-2, 2, 2},     // lands on the line after moving
        {88, 0, -2},    // beyond the centre: pulled back
        {88, -15, -15}, // already at the cap
        {88, -14, -16}, // one more pull goes past the cap
        {88, -20, -20},
        {-212, 3, 5},   // before the centre: pulled forward
        {-212, 15, 15},
        {3, -15, -13},  // passes the centre going back: braked
    };
    // 1024 x 768: the centre lines are x = 512 and y = 384.
    for (const Case& c : cases) {
        EmptyScene f;
        CProjectile* across = f.AddEffect(kEffectArmageddonSwirl, 512 + c.offset, 384, c.v, 0, 0, 0);
        across->Update();
        EXPECT_FLOAT_EQ(across->vx, c.vAfter) << "x " << c.offset << ", " << c.v;
        EXPECT_FLOAT_EQ(across->vy, 0.0f);
        CProjectile* down = f.AddEffect(kEffectArmageddonSwirl, 512, 384 + c.offset, 0, c.v, 0, 0);
        down->Update();
        EXPECT_FLOAT_EQ(down->vy, c.vAfter) << "y " << c.offset << ", " << c.v;
        EXPECT_FLOAT_EQ(down->vx, 0.0f);
    }
}

TEST(ArmageddonSwirlPull, ShedsTwoSparklesATickAndSwingsAboutTheMiddle) {
    EmptyScene f;
    CProjectile* e = f.AddEffect(kEffectArmageddonSwirl, 100, 100, 3, -3, 0, 0);
    e->Update();
    EXPECT_EQ(CountKind(f, kEffectSparkle), 2);
    for (CProjectile* s : f.world->effects)
        if (s && s != e) {
            EXPECT_FLOAT_EQ(s->x, e->x + e->vx);
        }
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int k = 1; k <= 200; ++k) {
        e->Update();
        // Only the swirl matters here; its sparkles are cleared as they come.
        for (CProjectile*& s : f.world->effects)
            if (s && s != e) {
                delete s;
                s = nullptr;
            }
        if (k > 100) {
            minX = std::min(minX, e->x);
            maxX = std::max(maxX, e->x);
            minY = std::min(minY, e->y);
            maxY = std::max(maxY, e->y);
        }
    }
    // Once it has come in, it keeps overshooting the middle on each axis, within reach of it.
    EXPECT_LT(minX, 512.0f);
    EXPECT_GT(maxX, 512.0f);
    EXPECT_LT(minY, 384.0f);
    EXPECT_GT(maxY, 384.0f);
    EXPECT_LT(std::max(maxX - 512, 512 - minX), 80.0f);
    EXPECT_LT(std::max(maxY - 384, 384 - minY), 80.0f);
}

// ---------------------------------------------------------------------------
// The order of the paired random draws: the first of a pair always goes to x, the
// second to y. Each case makes its first draw the largest and its second the smallest
// and looks at what the effect made of them.

TEST(EffectDrawOrder, TheFirstDrawOfEachPairGoesToXTheSecondToY) {
    struct Case {
        const char* what;
        int kind;
        float vx, vy;
        int param, age;
        bool draw;          // Draw, else Update
        int slot;           // where the effect to look at ends up: 0 the one driven, 1 its first child
        float x, y, cvx, cvy; // that effect's position and velocity afterwards
    };
    const Case cases[] = {
        {"spell sparkle", kEffectConvertSpell, 0, 10, 1, 0, true, 1, 500, 410, 1.5f, -1.5f},
        {"mote spark", kEffectSwirlMote, 0, 0, 0, 0, true, 1, 500, 400, 3.0f, -3.0f},
        {"trail puff", kEffectFireball, 10, 0, 1, 0, false, 1, 510, 400, 0.5f, -0.5f},
        {"ground fire", kEffectFireball, 10, 0, 1, 30, false, 1, 505, 400, 0, 0},
        {"flame", kEffectGroundFire, 0, 0, 2, 0, false, 1, 504, 400, 0, -2.0f},
        {"swirl sparkle", kEffectArmageddonSwirl, 0, 0, 0, 0, false, 1, 512, 384, 1.5f, -1.5f},
        {"spark jitter", kEffectSpark, 5, 5, 1, 0, false, 0, 505, 405, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        // The swirl sits on the centre lines so that it is not pulled.
        const bool swirl = c.kind == kEffectArmageddonSwirl;
        CProjectile* e = f.AddEffect(c.kind, swirl ? 512.0f : 500.0f, swirl ? 384.0f : 400.0f, c.vx, c.vy, c.param, -1);
        ASSERT_NE(e, nullptr) << c.what;
        e->age = c.age;
        ASSERT_TRUE(SeedSoThatDraws(1, 32767, 0));
        int rect[4];
        if (c.draw)
            e->Draw(rect);
        else
            e->Update();
        const CProjectile* got = f.Effect(c.slot);
        ASSERT_NE(got, nullptr) << c.what;
        EXPECT_FLOAT_EQ(got->x, c.x) << c.what;
        EXPECT_FLOAT_EQ(got->y, c.y) << c.what;
        EXPECT_FLOAT_EQ(got->vx, c.cvx) << c.what;
        EXPECT_FLOAT_EQ(got->vy, c.cvy) << c.what;
    }
}
