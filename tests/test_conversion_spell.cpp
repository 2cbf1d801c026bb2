// The conversion spell: its flight, whom it takes, and the sparkles and ring it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene_fixture.h"

TEST(ConvertSpellTimeline, FliesTwelveTicksConvertsForSixAndDiesOnTheTwentieth) {
    EmptyScene f;
    // Twenty unaligned people round the point where the spell stops.
    std::vector<int> slots;
    for (int i = 0; i < 20; ++i)
        slots.push_back(f.AddPerson(kKindVillager, 500.0f + (i % 5) * 10.0f, 520.0f + (i / 5) * 10.0f, 0));
    const int bystander = f.AddPerson(kKindVillager, 500, 500, 3);  // a tribe member is never touched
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
    EXPECT_FLOAT_EQ(spell->y, 520.0f);  // 120 pixels from the start, where it stays
    for (int update = 1; update <= 12; ++update) EXPECT_EQ(convertedAfter[update - 1], 0);
    EXPECT_GT(convertedAfter[12], 0);   // the 13th update converts...
    EXPECT_LT(convertedAfter[12], 20);  // ...only some of those in reach
    EXPECT_EQ(convertedAfter[17], 20);  // age 17 takes everybody left in reach
    EXPECT_EQ(f.PeopleCount(), 21);     // replaced people keep their number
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
    EXPECT_NE(f.Effect(0), spell);  // removed in the 20th tick (the slot may hold a newcomer)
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
        spell->age = 17;  // the last converting tick takes everybody in reach
        spell->Update();
        const CPerson* p = f.Person(slot);  // a fire thrower, if replaced, takes the same slot
        ASSERT_NE(p, nullptr);
        const int expected = c.converted ? 2 : c.tribe;
        EXPECT_EQ(p->tribe, expected) << c.dx << ", " << c.dy << " tribe " << c.tribe;
    }
}

TEST(ConvertSpellDraws, TwoDrawsDecideSkipJoinOrReplace) {
    struct Case {
        int age, r1, r2;
        int kind, tribe;  // of the person in the slot afterwards
    };
    const Case cases[] = {
        {12, 20000, 0, kKindVillager, 0},         // skipped; r1 is drawn all the same
        {16, 20000, 0, kKindVillager, 0},         // still skipped at 16
        {17, 20000, 0, kKindVillager, 3},         // at 17 nobody is skipped
        {12, 20001, 30000, kKindVillager, 3},     // joins the tribe
        {12, 20001, 30001, kKindFireThrower, 3},  // replaced by a fire thrower
        {17, 0, 32767, kKindFireThrower, 3},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        f.AddPerson(kKindVillager, 405, 300, 1);  // in reach but of a tribe: no draws
        const int slot = f.AddPerson(kKindVillager, 412.5f, 291.25f, 0);
        f.AddPerson(kKindVillager, 900, 700, 0);  // out of reach: no draws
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
    f.AddPerson(kKindVillager, 10, 10, 1);                       // slot 0
    const int victim = f.AddPerson(kKindVillager, 205, 196, 0);  // slot 1
    delete f.world->people[0];                                   // slot 0 freed earlier
    f.world->people[0] = nullptr;
    CProjectile* spell = f.AddEffect(kEffectConvertSpell, 200, 200, 0, 0, 4, 0);
    spell->age = 12;
    ASSERT_TRUE(SeedSoThatDraws(1, 20001, 30001));
    spell->Update();
    EXPECT_EQ(f.Person(victim), nullptr);  // the old person is gone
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
    EXPECT_EQ(frames,
              (std::vector<int>{kFrameGlowFirst + 1, kFrameGlowFirst + 2, kFrameGlowFirst + 3, kFrameGlowFirst + 4,
                                kFrameGlowFirst + 5, kFrameGlowFirst, kFrameGlowFirst + 1}));
    EXPECT_EQ(CountKind(f, kEffectSparkle), 70);
    EXPECT_EQ(CountKind(f, kEffectSwirlMote), 0);  // no ring while flying
    for (CProjectile* e : f.world->effects) {
        if (!e || e == spell) continue;
        EXPECT_FLOAT_EQ(e->x, 500.0f);  // sparkles start one step ahead of the spell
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
            EXPECT_NEAR(ox * e->vx + oy * e->vy, 0.0f, 2e-3f);  // along the circle's tangent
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
