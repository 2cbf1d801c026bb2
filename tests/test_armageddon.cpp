#include <gtest/gtest.h>

#include "effects/projectile.h"
#include "people/person.h"
#include "scene_fixture.h"

namespace {
int CountEffects(const CWorld& w, int kind) {
    int n = 0;
    for (const CProjectile* e : w.effects) n += e && e->kind == kind;
    return n;
}
}  // namespace

TEST(Armageddon, StartOnlyFromNormalPlayAndRoundCounters) {
    SceneFixture f(640, 480);
    CWorld& w = *f.world;
    EXPECT_EQ(w.round11, 1);
    w.StartArmageddon();
    EXPECT_EQ(w.armageddonState, kArmageddonLineUp);
    EXPECT_EQ(w.round11, 2);
    EXPECT_EQ(w.round61, 1);
    w.armageddonCounter = 57;
    w.StartArmageddon();  // already running: nothing changes, not even the rounds
    EXPECT_EQ(w.round11, 2);
    EXPECT_EQ(w.round61, 1);
    EXPECT_EQ(w.armageddonCounter, 57);

    // The finale is possible in rounds 11, 22, ...: round11 is 1 again after eleven starts.
    int finaleRounds = 0;
    for (int round = 2; round <= 61; ++round) {
        w.armageddonState = kArmageddonOff;
        w.StartArmageddon();
        if (w.round11 == 1) ++finaleRounds;
        if (round == 10) {
            EXPECT_EQ(w.round11, 0);
        }
        if (round == 11) {
            EXPECT_EQ(w.round11, 1);
        }
        EXPECT_EQ(w.round61, round == 61 ? 0 : round);
    }
    EXPECT_EQ(finaleRounds, 5);  // rounds 11, 22, 33, 44, 55
}

TEST(Armageddon, TriggerAssignsTribesAndStates) {
    SceneFixture f(640, 480);
    CWorld& w = *f.world;
    w.people[5]->state = kStateDying;
    w.StartArmageddon();
    for (int i = 0; i < kMaxPeople; ++i) {
        const CPerson* p = w.people[i];
        if (!p) continue;
        EXPECT_GE(p->tribe, 1);
        EXPECT_LE(p->tribe, 4);
        if (p->kind == kKindShaman || i == 5) {
            EXPECT_EQ(p->state, kStateHeld) << i;
        } else {
            EXPECT_EQ(p->state, kStateLiningUp) << i;
            EXPECT_EQ(p->subState, kSubStateInPlace);
        }
    }
}

TEST(Armageddon, LineUpMoveVisitsSlotsOneTo199) {
    EmptyScene f(1024, 768);
    CWorld& w = f.World();
    w.peopleTarget = 0;
    for (int i = 0; i < kMaxPeople; ++i) {
        w.CreatePerson(kKindVillager, 500, 400, 1 + i % 4);
        w.people[i]->timer = 1000000;  // keep them from acting on their own
    }
    w.Tick();
    w.StartArmageddon();
    for (int t = 0; t < 200; ++t) w.Tick();
    EXPECT_EQ(w.armageddonState, kArmageddonLineUp);
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(w.lineUpNext[t - 1], t == 1 ? 49 : 50);  // slot 0 (tribe 1) missed
    // Slot 0 was never moved; every other person stands on its tribe's line-up position.
    EXPECT_EQ(w.people[0]->x, 500);
    EXPECT_EQ(w.people[0]->state, kStateLiningUp);
    for (int i = 1; i < kMaxPeople; ++i) {
        const CPerson* p = w.people[i];
        ASSERT_NE(p, nullptr);
        const SlotTable& table = w.lineUp[p->tribe - 1];
        EXPECT_EQ(p->x, table.x[p->target]) << i;
        EXPECT_EQ(p->y, table.y[p->target]) << i;
    }
    w.Tick();  // the 201st tick starts the fight
    EXPECT_EQ(w.armageddonState, kArmageddonFight);
    EXPECT_EQ(w.armageddonCounter, 0);
}

TEST(Armageddon, AllTribesWipedOutRestartsWithFourShamans) {
    EmptyScene f(640, 480);
    CWorld& w = f.World();
    w.Tick();
    w.armageddonState = kArmageddonFight;
    w.round11 = 1;  // a finale round, but nobody is left to win it
    w.Tick();
    EXPECT_EQ(w.armageddonState, kArmageddonClosing);
    EXPECT_EQ(w.armageddonCounter, 2);
    w.Tick();
    EXPECT_EQ(w.armageddonState, kArmageddonClosing);
    w.Tick();
    EXPECT_EQ(w.armageddonState, kArmageddonOff);
    for (int t = 1; t <= 4; ++t) {
        const CPerson* s = w.people[t - 1];
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->kind, kKindShaman);
        EXPECT_EQ(s->tribe, t);
    }
    EXPECT_EQ(f.PeopleCount(), 150);
    EXPECT_EQ(CountEffects(w, kEffectGlowPuff), 40);
}

TEST(Armageddon, TribeDownToItsShamanLosesIt) {
    EmptyScene f(640, 480);
    CWorld& w = f.World();
    w.CreatePerson(kKindShaman, 100, 100, 2);  // tribe 2: the Shaman alone
    for (int i = 0; i < 3; ++i) w.CreatePerson(kKindVillager, 300, 300, 1);
    for (int i = 0; i < 3; ++i) w.CreatePerson(kKindVillager, 320, 300, 3);
    w.Tick();
    w.armageddonState = kArmageddonFight;
    w.Tick();
    EXPECT_EQ(w.people[0], nullptr);  // deleted in the same tick
    EXPECT_EQ(CountEffects(w, kEffectArmageddonSwirl), 10);
    EXPECT_GE(CountEffects(w, kEffectGlowPuff), 1);
    EXPECT_EQ(w.armageddonState, kArmageddonFight);  // tribes 1 and 3 still fight
    EXPECT_EQ(w.tribeCounts[2], 0);
}

TEST(Armageddon, RestartResetsWoundsButNotShamansOrWalkers) {
    EmptyScene f(640, 480);
    CWorld& w = f.World();
    w.peopleTarget = 0;
    w.CreatePerson(kKindShaman, 100, 100, 1);
    w.CreatePerson(kKindVillager, 200, 200, 1);
    w.CreatePerson(kKindFireThrower, 210, 200, 1);
    w.CreatePerson(kKindVillager, 220, 200, 1);
    w.people[0]->wounds = 3;
    w.people[1]->wounds = 1;
    w.people[3]->wounds = -1;
    w.people[3]->pathWalker = true;  // a path walker
    w.people[3]->state = kStateWalkingPath;
    w.Tick();
    w.armageddonState = kArmageddonClosing;
    w.armageddonCounter = 1;
    w.Tick();
    EXPECT_EQ(w.armageddonState, kArmageddonOff);
    EXPECT_EQ(w.people[0]->wounds, 3);
    EXPECT_EQ(w.people[1]->wounds, 5);
    EXPECT_EQ(w.people[2]->wounds, 5);
    EXPECT_EQ(w.people[1]->target, -1);
    EXPECT_EQ(w.people[3]->wounds, -1);
    EXPECT_EQ(w.people[3]->state, kStateWalkingPath);
    // Shamans come back for the tribes with no members: 2, 3 and 4.
    int shamans = 0;
    for (const CPerson* p : w.people) shamans += p && p->kind == kKindShaman;
    EXPECT_EQ(shamans, 4);
}

TEST(Armageddon, FinaleStartsWithWalkersOfTheWinner) {
    EmptyScene f(1024, 768);
    CWorld& w = f.World();
    w.CreatePerson(kKindShaman, 50, 50, 3);
    for (int i = 0; i < 5; ++i) w.CreatePerson(kKindVillager, 400, 300, 3);
    f.background.Fill(MakeColour(40, 50, 60));
    w.Tick();
    w.armageddonState = kArmageddonFight;
    w.round11 = 1;
    w.Tick();
    EXPECT_EQ(w.armageddonState, kArmageddonFinale);
    EXPECT_EQ(w.armageddonCounter, 40);
    EXPECT_EQ(f.savedBackground.GetPixel(10, 10), MakeColour(40, 50, 60));
    ASSERT_NE(w.people[0], nullptr);
    EXPECT_EQ(w.people[0]->kind, kKindShaman);  // the Shaman stays
    int walkers = 0;
    for (int i = 1; i < kMaxPeople; ++i) {
        const CPerson* p = w.people[i];
        if (!p) continue;
        ++walkers;
        EXPECT_EQ(p->wounds, -1);
        EXPECT_TRUE(p->pathWalker);
        EXPECT_EQ(p->tribe, 3);
        EXPECT_EQ(p->footprints, 0);
        EXPECT_LT(p->x, 31);
    }
    EXPECT_EQ(walkers, w.pathCount / 2);
    EXPECT_EQ(w.pathWalkersPlaced, w.pathCount / 2);
}

TEST(Armageddon, LoneSurvivorInAFinaleRoundGivesUnalignedWalkers) {
    // The last tribe is down to its Shaman: it still counts as the one tribe left, so
    // the finale runs, but no tribe has more than one member to lend the walkers.
    EmptyScene f(1024, 768);
    CWorld& w = f.World();
    w.peopleTarget = 0;
    w.CreatePerson(kKindShaman, 974, 50, 2);
    w.Tick();
    w.armageddonState = kArmageddonFight;
    w.round11 = 1;
    w.Tick();
    EXPECT_EQ(w.armageddonState, kArmageddonFinale);
    EXPECT_EQ(w.people[0], nullptr);  // the Shaman went in its swirl this tick
    EXPECT_EQ(CountEffects(w, kEffectArmageddonSwirl), 10);
    int walkers = 0;
    for (const CPerson* p : w.people) {
        if (!p) continue;
        ++walkers;
        EXPECT_EQ(p->wounds, -1);
        EXPECT_TRUE(p->pathWalker);
        EXPECT_EQ(p->tribe, 0);
    }
    EXPECT_EQ(walkers, w.pathCount / 2);
}

TEST(Armageddon, FinaleEndsWhenNobodyWalksThePath) {
    // Walkers that never finish (here: all removed) must not hold the finale open.
    EmptyScene f(640, 480);
    CWorld& w = f.World();
    w.peopleTarget = 0;
    w.armageddonState = kArmageddonFinale;
    w.armageddonCounter = 3;
    w.pathWalkersPlaced = 42;
    for (int t = 0; t < 3; ++t) w.Tick();
    EXPECT_EQ(w.armageddonState, kArmageddonRestore);
    w.Tick();
    EXPECT_EQ(w.armageddonState, kArmageddonClosing);
}

TEST(FinalePath, WordInItsBox) {
    SceneFixture f(1024, 768);
    const CWorld& w = *f.world;
    ASSERT_GT(w.pathCount, 20);
    ASSERT_LE(w.pathCount, 199);
    int flags = 0;
    for (int i = 0; i < w.pathCount; ++i) {
        const float x = w.path.x[i] - (512 - 250), y = w.path.y[i] - (384 - 50);
        EXPECT_GE(x, 10 - 0.01);
        EXPECT_LE(x, 495 + 0.01);
        EXPECT_GE(y, 8 - 0.01);
        EXPECT_LE(y, 109 + 0.01);
        flags += w.path.flag[i];
    }
    EXPECT_EQ(w.path.flag[0], 1);                // the pen goes down at the first point
    EXPECT_EQ(w.path.flag[w.pathCount - 1], 1);  // and up for the walk to the exit
    EXPECT_EQ(flags % 2, 0);
    EXPECT_EQ(w.path.x[w.pathCount], 1024 + 20);
    EXPECT_EQ(w.path.y[w.pathCount], w.path.y[w.pathCount - 1]);
}
