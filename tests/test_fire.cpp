// The fireball, its trail, the ground fire and its flames.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "effects/fire.h"
#include "scene_fixture.h"

TEST(FireballTimeline, AHitLeavesNoGroundFireAndAMissLeavesSix) {
    struct Case {
        float targetX;
        bool targetExists;
        int flightDraws;  // flight frames before the burst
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
        std::vector<int> expected(c.flightDraws, kFrameFireballFirst);
        for (int k = 0; k < kFrameBurstCount; ++k) expected.push_back(kFrameBurstFirst + k);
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
        // Five pixels below the burst gives a squared distance of 25, well inside the blast, and
        // tribe 3 is not the thrower's tribe 1.
        const int bystander = f.AddPerson(kKindVillager, burstX, 105, 3);
        // At 5000 the victim stays out of reach, so the ball flies on to x = 400, thirty steps of
        // 10 from its start at 100.
        const int victim = f.AddPerson(kKindVillager, hit ? 200.0f : 5000.0f, 100, 2);
        CProjectile* ball = f.AddEffect(kEffectFireball, 100, 100, 10, 0, 1, victim);
        int rect[4];
        int blastUpdate = 0;
        // The limit of 40 leaves room for the later blast, at update 32, and stops the loop if the
        // ball never dies.
        for (int update = 1; update <= 40 && !ball->dead; ++update) {
            ball->Update();
            ball->Erase(rect);
            // Only the first knock-back is recorded. The bystander is never updated here, so just
            // the ball can change its state.
            if (!blastUpdate && f.Person(bystander)->state == kStateKnockedBack) blastUpdate = update;
            if (!ball->dead) ball->Draw(rect);
        }
        EXPECT_EQ(blastUpdate, hit ? 10 : 32) << (hit ? "hit" : "miss");
        // A person already knocked back can be wounded again, so a second blast would show up as 4
        // wounds instead of 2.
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
    // This must be an ASSERT, since the loop below indexes five entries and would read past the
    // end of a shorter vector.
    ASSERT_EQ(puffs.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        // One update takes the ball from (100, 200) to (110, 195). The puffs then divide the next
        // step into fifths: x runs 110, 112, up to 118, and y runs 195, 194, down to 191. The
        // comparison goes by slot order, so puffs must be stored from nearest to farthest.
        EXPECT_NEAR(puffs[k].first, 110.0f + 2.0f * k, 1e-4f);
        EXPECT_NEAR(puffs[k].second, 195.0f - 1.0f * k, 1e-4f);
    }
}

TEST(FireballBlast, ReachesSquaredDistanceBelowTwoTwentyFive) {
    struct Case {
        float dx, dy;
        bool hit;
    };
    // The limit itself is excluded: 9 * 9 + 12 * 12 is exactly 225 and misses. On the diagonal,
    // 10.6 gives 224.72 and hits, while 10.61 gives about 225.14 and misses. Negative offsets
    // check that the reach is the same on both sides.
    const Case cases[] = {
        {14.9966f, 0, true},  // 224.9
        {15, 0, false},       // 225
        {9, 12, false},       // 225
        {0, -14.99f, true},  {-10.6f, 10.6f, true}, {-10.61f, 10.61f, false},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        const int slot = f.AddPerson(kKindVillager, 500 + c.dx, 400 + c.dy, 2);
        CProjectile* ball = f.AddEffect(kEffectFireball, 500, 400, 0, 0, 1, -1);
        // Setting the age to 31 skips the flight, so the single Update below is the one that
        // blasts. With zero velocity the centre stays at (500, 400) and the offsets are exact.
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
        {kKindVillager, 2, kStateIdle, true},        {kKindVillager, 4, kStateFighting, true},
        {kKindVillager, 2, kStateKnockedBack, true}, {kKindVillager, 3, kStatePunching, true},
        {kKindFireThrower, 3, kStateThrowing, true}, {kKindFireThrower, 2, kStateRecovering, true},
        {kKindVillager, 1, kStateIdle, false},  // the thrower's own tribe
        {kKindFireThrower, 1, kStateIdle, false},    {kKindVillager, 0, kStateWandering, false},  // unaligned
        {kKindVillager, -1, kStateIdle, false},      {kKindShaman, 2, kStateIdle, false},
        {kKindVillager, 2, kStateDying, false},      {kKindVillager, 2, kStateSpiritRising, false},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        // A squared distance of 25 is always in range, so only kind, tribe and state decide the
        // outcome.
        const int slot = f.AddPerson(c.kind, 505, 400, c.tribe, c.state);
        CPerson* p = f.Person(slot);
        // Starting from 3 wounds shows that the blast adds 2 to what is there. The timer starts at
        // 17 so that being set to 3 is visible, which matters for the person already knocked back,
        // whose state does not change.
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
        {kStateLiningUp, -1, false},  // walking to a place it has not claimed
        {kStateFighting, 5, false},   // target is an enemy slot, not a line-up place
    };
    for (const Case& c : cases) {
        EmptyScene f;
        // Tables are indexed by tribe minus one, so tribe 3 uses table 2. Filling every flag makes
        // any cleared place countable.
        SlotTable& table = f.world->lineUp[3 - 1];
        for (int i = 0; i < kSlotTableSize; ++i) table.flag[i] = 1;
        const int slot = f.AddPerson(kKindVillager, 500, 410, 3, c.state);
        f.Person(slot)->target = c.target;
        CProjectile* ball = f.AddEffect(kEffectFireball, 500, 400, 0, 0, 1, -1);
        ball->age = 31;
        ball->Update();
        int cleared = 0;
        // The count catches extra places being cleared, and the check below it confirms that the
        // one cleared is the person's own. Place 0 is a real place, so only a negative target
        // means none is held.
        for (int i = 0; i < kSlotTableSize; ++i) cleared += table.flag[i] == 0;
        EXPECT_EQ(cleared, c.freed ? 1 : 0) << "state " << c.state << " target " << c.target;
        // The guard also keeps the target of -1 from being used as an index.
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
    // Starting at age 30, six updates are enough to bring out all six ground fires. The ball does
    // not move, so the bounds below are offsets from the burst: up to 5 to either side and 0 to 10
    // downwards.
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
    EXPECT_EQ(FrameRun(trail),
              (std::vector<int>{kFrameFireTrailFirst, kFrameFireTrailFirst + 1, kFrameFireTrailFirst + 2,
                                kFrameFireTrailFirst + 3, kFrameFireTrailFirst + 4, kFrameFireTrailFirst + 5}));
    EXPECT_FLOAT_EQ(trail->x, 303.5f);  // moved in all seven updates
    EXPECT_FLOAT_EQ(trail->y, 296.5f);

    // A flame steps on in the draws that find its beat at 0: three draws per frame.
    CProjectile* flame = f.AddEffect(kEffectFlame, 300, 300, 0, -3, 0, 0);
    EXPECT_EQ(
        FrameRun(flame),
        Repeat(
            {{kFrameFlameFirst, 3}, {kFrameFlameFirst + 1, 3}, {kFrameFlameFirst + 2, 3}, {kFrameFlameFirst + 3, 3}}));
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
            EXPECT_EQ(fire->frame, kFrameGroundFireFirst);
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(flames + CountKind(f, kEffectFlame), 2 * c.updates);
    }
}
