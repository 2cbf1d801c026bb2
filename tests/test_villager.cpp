#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "effects/projectile.h"
#include "people/fire_thrower.h"
#include "people/shaman.h"
#include "people/villager.h"
#include "scene_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979;

// A facing vector for a heading in degrees (0 down the screen, +90 right).
void Face(CPerson* p, double heading) {
    // Sine goes to x and cosine to y because heading 0 points down the screen, where y grows: 0
    // gives (0, 1), 90 gives (1, 0) and -90 gives (-1, 0).
    p->dirX = static_cast<float>(std::sin(heading * kPi / 180));
    p->dirY = static_cast<float>(std::cos(heading * kPi / 180));
}

// Reads the facing back in the degrees that Face takes, so that expected headings can be written
// in the same terms as the starting ones.
double Heading(const CPerson* p) { return HeadingDegrees(p->dirX, p->dirY); }

}  // namespace

// ---- Turning toward a goal ----

struct ZigZagCase {
    double start;     // facing heading; the goal lies straight to the right (90)
    double after[2];  // headings after the first and second tick
};

// The turn is a fixed 18 degrees a tick, as in 100 to 82 or -90 to -108 to -126, so a walker that
// does not hold its course swings about the goal instead of settling on it.
TEST(VillagerTurning, ZigZagsByOneStepAroundTheGoal) {
    const ZigZagCase cases[] = {
        {93, {93, 93}},                       // 0-5 degrees past the goal: holds its course
        {91, {91, 91}},      {86, {68, 86}},  // just short: one step past, then back
        {100, {82, 100}},                     // beyond the band: swings across the goal each tick
        {-90, {-108, -126}},                  // facing away: keeps turning the same way round
    };
    for (const ZigZagCase& c : cases) {
        SCOPED_TRACE(c.start);
        EmptyScene s;
        CVillager* p = s.Put(10, 100, 400, 1, kStateLiningUp);
        // The goal is 900 pixels off at the walker's own height. The two pixels walked in a tick
        // hardly change its bearing, so it can be taken as 90 on both ticks.
        s.World().lineUp[0].x[5] = 1000;
        s.World().lineUp[0].y[5] = 400;
        // A walker that already has a target must find that slot flagged as taken, since the flag
        // is what keeps others from claiming it.
        s.World().lineUp[0].flag[5] = 1;
        p->target = 5;
        Face(p, c.start);
        for (double expected : c.after) {
            p->Update();
            EXPECT_NEAR(Heading(p), expected, 0.1);
            EXPECT_EQ(p->speed, 2);
            EXPECT_EQ(p->state, kStateLiningUp);
        }
    }
}

TEST(VillagerTurning, StandingExactlyOnTheGoalStaysFinite) {
    const float facings[][2] = {{0, 1}, {1, 0}, {0, -1}, {-0.6f, 0.8f}, {0, 0}};
    for (const auto& d : facings) {
        SCOPED_TRACE(testing::Message() << d[0] << "," << d[1]);
        EmptyScene s;
        CWorld* w = &s.World();
        // A line-up walker on its slot.
        CVillager* p = s.Put(10, 300, 200, 2, kStateLiningUp);
        w->lineUp[1].x[7] = 300;
        w->lineUp[1].y[7] = 200;
        w->lineUp[1].flag[7] = 1;
        p->target = 7;
        p->dirX = d[0];
        p->dirY = d[1];
        p->Update();
        EXPECT_TRUE(std::isfinite(p->dirX) && std::isfinite(p->dirY));
        EXPECT_EQ(p->subState, kSubStateInPlace);
        EXPECT_FLOAT_EQ(p->x, 300);
        // A path walker on its path point.
        CVillager* q = s.Put(11, 500, 300, 2, kStateWalkingPath);
        w->path.x[0] = 500;
        w->path.y[0] = 300;
        w->path.flag[0] = 0;
        w->pathCount = 2;
        w->armageddonState = kArmageddonFinale;
        w->tick51 = 20;
        q->wounds = -1;
        q->pathWalker = true;
        q->target = 0;
        q->dirX = d[0];
        q->dirY = d[1];
        q->Update();
        EXPECT_TRUE(std::isfinite(q->dirX) && std::isfinite(q->dirY));
        EXPECT_TRUE(std::isfinite(q->x) && std::isfinite(q->y));
        EXPECT_EQ(q->target, 1);
    }
}

// ---- Wandering ----

struct EdgeCase {
    const char* name;
    float x, y;        // start, beyond or near an edge
    float dirX, dirY;  // facing outward
    float rate;        // the turn it must choose
    float inX, inY;    // a vector pointing back into the screen
};

TEST(VillagerWandering, TurnsBackFromBeyondEachEdge) {
    const EdgeCase cases[] = {
        {"left", -300, 400, -1, 0, -0.2f, 1, 0},
        {"right", 1324, 400, 1, 0, 0.2f, -1, 0},
        {"top", 500, -300, 0, -1, 0.2f, 0, 1},
        {"bottom", 500, 1068, 0, 1, -0.2f, 0, -1},
        {"near left, drifting up", 29, 300, -0.6f, -0.8f, 0.2f, 1, 0},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScene s;
        CVillager* p = s.Put(20, c.x, c.y, 0, kStateWandering);
        p->dirX = c.dirX;
        p->dirY = c.dirY;
        p->timer = 1000;  // no stopping in the middle of the test
        // The second counter holds the ticks that began with the villager already facing inward;
        // it shows exactly when the turn is given up.
        int turningTicks = 0, ticksAlreadyInward = 0;
        do {
            const float ox = p->dirX, oy = p->dirY;
            // The dot product with the inward vector is negative while the villager faces out. A
            // facing exactly along the edge gives 0 and counts as inward.
            const bool inward = ox * c.inX + oy * c.inY >= 0;
            p->Update();
            ASSERT_EQ(p->state, kStateWandering);
            EXPECT_FLOAT_EQ(p->turnRate, c.rate);
            // Each tick turns by exactly the rate, in its direction.
            const double turned = std::atan2(ox * p->dirY - oy * p->dirX, ox * p->dirX + oy * p->dirY);
            // The angle comes from the cross and dot products of the old and new facing, so it is
            // signed, in radians, and does not depend on the length of the vectors. Its sign shows
            // that the turn went the chosen way round.
            EXPECT_NEAR(turned, c.rate, 1e-5);
            turningTicks += 1;
            ticksAlreadyInward += inward;
        } while (p->subState == 1 && turningTicks < 40);
        // Forty ticks at 0.2 radians make 8 radians, more than a full circle. A turn that never
        // ends therefore leaves the loop by the count and fails here.
        EXPECT_EQ(p->subState, 0);
        // From the left edge, 8 ticks turn 1.6 radians, just past the quarter circle of 1.571, so
        // the ninth tick is the first to begin facing inward. That tick still turns, and then the
        // turn is over.
        EXPECT_EQ(ticksAlreadyInward, 1) << "one step more once it no longer faces out";
        EXPECT_GT(p->dirX * c.inX + p->dirY * c.inY, 0);
        // And it walks on toward the screen.
        const float before = p->x * c.inX + p->y * c.inY;
        p->Update();
        // Position is measured along the inward vector, so one comparison serves all the edges: at
        // the right edge, where inX is -1, a growing value means a falling x.
        EXPECT_GT(p->x * c.inX + p->y * c.inY, before);
    }
}

TEST(VillagerWandering, UnalignedAlternatesWanderingAndIdling) {
    EmptyScene s;
    CVillager* p = s.Put(0, 500, 400, 0, kStateIdle);
    // Consecutive ticks in one state are folded into a single run, so neighbouring runs always
    // differ in state and their lengths can be checked against the timers.
    std::vector<std::pair<int, int>> runs;  // state, length
    for (int tick = 0; tick < 6000; ++tick) {
        p->Update();
        ASSERT_TRUE(p->state == kStateWandering || p->state == kStateIdle);
        if (runs.empty() || runs.back().first != p->state)
            runs.push_back({p->state, 1});
        else
            runs.back().second += 1;
    }
    ASSERT_GT(runs.size(), 20u);
    // The first run began before the loop with whatever timer the scene gave the villager, so when
    // it is an idle run it has an upper bound here and is left out of the minimum below.
    EXPECT_TRUE(runs[0].first == kStateWandering || runs[0].second < 15) << "it wanders off within a few ticks";
    // The last run is skipped because the end of the loop cuts it short at an arbitrary length.
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        if (runs[i].first == kStateWandering) {
            EXPECT_GE(runs[i].second, 20) << "run " << i;
        } else if (i > 0) {
            EXPECT_GE(runs[i].second, 10) << "run " << i;
        }
    }
}

// ---- Idling, gesturing and walking to the line-up ----

TEST(VillagerIdle, TribeMemberChoosesByItsDraws) {
    struct Case {
        const char* name;
        int tribe;
        int cycleAfter;  // the cycle the base Update leaves
        int armageddonState;
        // Entry k says whether draw k must be above its threshold. The list may be shorter than
        // the number of draws expected: the unaligned case fixes one draw and lets the second fall
        // as it may.
        std::vector<bool> wins;  // draws over 12000, then 27000, then 16384
        int state;
        int draws;
    };
    // Trace of the tribe member's choice: {true, false, true} passes 12000, stays at or below
    // 27000 and so does not gesture, then passes 16384 and lines up. With a third false it fights.
    // Off cycle 0 a draw above 27000 is made but not used, so the third draw still follows.
    const Case cases[] = {
        {"gestures on cycle 0", 1, 0, 0, {true, true}, kStateGesturing, 2},
        {"a gesture draw off cycle 0 still costs its draw", 1, 5, 0, {true, true, true}, kStateLiningUp, 3},
        {"lines up", 1, 0, 0, {true, false, true}, kStateLiningUp, 3},
        {"fights", 1, 0, 0, {true, false, false}, kStateFighting, 3},
        {"in the battle the line-up draw is made but it fights",
         1,
         5,
         kArmageddonFight,
         {true, false, true},
         kStateFighting,
         3},
        {"stays idle on a low first draw", 1, 0, 0, {false}, kStateIdle, 1},
        {"unaligned: wanders off", 0, 0, 0, {true}, kStateWandering, 2},
    };
    const int thresholds[3] = {12000, 27000, 16384};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScene s;
        s.World().armageddonState = c.armageddonState;
        CVillager* p = s.Put(4, 500, 400, c.tribe);
        // Update advances the cycle before it decides, and 10 wraps to 0. To have the decision
        // made on cycle 5 the villager must therefore start at 4.
        p->cycle = c.cycleAfter == 0 ? 10 : c.cycleAfter - 1;
        // A leftover value, so that the later check for -1 proves that the new state cleared it.
        p->target = 33;
        // The predicate must draw in the order Update draws and stop at the first mismatch. One
        // draw more or less in Update would shift the later ones onto the wrong thresholds.
        SeedSoThat([&] {
            for (size_t k = 0; k < c.wins.size(); ++k)
                if ((Rand15() > thresholds[k]) != c.wins[k]) return false;
            return true;
        });
        // Taken after seeding and before Update, so the count covers the draws of this one tick.
        // Draws come from a generator shared by the whole scene, so an extra one would alter what
        // everyone after this villager does.
        const uint32_t before = RandomState();
        p->Update();
        EXPECT_EQ(p->state, c.state);
        EXPECT_EQ(DrawsBetween(before, RandomState()), c.draws);
        EXPECT_EQ(p->speed, 0);
        if (c.state == kStateGesturing) {
            EXPECT_EQ(p->timer, 15);
        } else if (c.state == kStateWandering) {
            EXPECT_GE(p->timer, 20);
            EXPECT_LE(p->timer, 50);
        } else if (c.state != kStateIdle) {
            // Lining up and fighting both begin with no target: the slot or the enemy is looked
            // for on a later tick.
            EXPECT_EQ(p->subState, 0);
            EXPECT_EQ(p->target, -1);
        }
    }
    // While its timer runs an idler draws nothing.
    EmptyScene s;
    CVillager* p = s.Put(4, 500, 400, 1);
    p->timer = 3;
    const uint32_t before = RandomState();
    p->Update();
    EXPECT_EQ(p->state, kStateIdle);
    // An unchanged generator state is stricter than an unchanged villager: it also rules out a
    // draw whose result was thrown away.
    EXPECT_EQ(RandomState(), before);
}

TEST(VillagerIdle, GestureEndsBackInTheLineUpOrInAFight) {
    struct Case {
        int subState;
        int state, subStateAfter, targetAfter;
    };
    // The substate decides where the gesture leads. With the slot kept, the villager goes back to
    // standing in place and its target 12 is still its line-up slot; with 0 it holds no slot, so
    // it fights with the target cleared.
    const Case cases[] = {{kSubStateKeepsSlot, kStateLiningUp, kSubStateInPlace, 12}, {0, kStateFighting, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subState);
        EmptyScene s;
        CVillager* p = s.Put(4, 500, 400, 2, kStateGesturing);
        p->subState = c.subState;
        p->target = 12;
        // With a timer of 2 the first Update must leave it gesturing and the second must end the
        // gesture.
        p->timer = 2;
        // A leftover walking speed. If the gesture did not clear it, the villager would slide away
        // from x 500 while gesturing.
        p->speed = 2;
        p->Update();
        EXPECT_EQ(p->state, kStateGesturing);
        EXPECT_EQ(p->speed, 0);
        p->Update();
        EXPECT_EQ(p->state, c.state);
        EXPECT_EQ(p->subState, c.subStateAfter);
        EXPECT_EQ(p->target, c.targetAfter);
        EXPECT_FLOAT_EQ(p->x, 500);
    }
}

TEST(VillagerLineUp, ClaimsTheLowestFreeSlotOrGoesBackToIdle) {
    struct Case {
        const char* name;
        int tribe;
        int taken;  // the tribe's slots 0..taken-1 are already flagged
        int state, target;
    };
    const Case cases[] = {
        {"lowest free slot", 2, 3, kStateLiningUp, 3},
        {"every slot taken", 2, kSlotTableSize, kStateIdle, -1},
        {"no tribe", 0, 0, kStateIdle, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScene s;
        CWorld* w = &s.World();
        // All slots of all tribes lie to the right at the villager's own height, so whichever slot
        // it claims, it can be seen to set off by a growing x.
        for (int t = 0; t < 4; ++t)
            for (int i = 0; i < kSlotTableSize; ++i) {
                w->lineUp[t].x[i] = 900;
                w->lineUp[t].y[i] = 400;
            }
        // The tables run from 0 for tribe 1, so tribe 0 has none, and tribe - 1 would index before
        // the first table.
        if (c.tribe > 0)
            for (int i = 0; i < c.taken; ++i) w->lineUp[c.tribe - 1].flag[i] = 1;
        w->lineUp[1].flag[5] = 1;  // a later slot already taken stays taken
        CVillager* p = s.Put(4, 500, 400, c.tribe, kStateLiningUp);
        Face(p, 90);
        p->timer = 5;
        p->Update();
        EXPECT_EQ(p->state, c.state);
        EXPECT_EQ(p->target, c.target);
        EXPECT_EQ(p->subState, 0);
        if (c.state == kStateLiningUp) {
            EXPECT_EQ(s.Flag(c.tribe, c.target), 1);
            // The next slot must stay free: a claim flags one slot and stops searching.
            EXPECT_EQ(s.Flag(c.tribe, c.target + 1), 0);
            EXPECT_EQ(p->speed, 2);
            EXPECT_GT(p->x, 500);
        }
        // Without a tribe there is nothing to line up in, and the old timer of 5 is cleared so
        // that it does not hold up the idle state.
        if (c.tribe == 0) {
            EXPECT_EQ(p->timer, 0);
        }
    }
}

TEST(VillagerLineUp, ArrivesWithinReachAndStandsWhereItIs) {
    EmptyScene s;
    CWorld* w = &s.World();
    w->lineUp[0].x[2] = 503;
    w->lineUp[0].y[2] = 404;  // 5 pixels away: 25 <= 28
    w->lineUp[0].flag[2] = 1;
    CVillager* p = s.Put(4, 500, 400, 1, kStateLiningUp);
    p->target = 2;
    p->speed = 2;
    p->Update();
    // The reach is compared as squared distance: 3 * 3 + 4 * 4 = 25 is within 28, so this tick
    // ends the walk.
    EXPECT_EQ(p->subState, kSubStateInPlace);
    EXPECT_EQ(p->speed, 0);
    EXPECT_EQ(p->timer, 100);
    // Arrival does not move the villager onto the slot: it stays at 500, not 503. A path walker,
    // by contrast, is put exactly on its point.
    EXPECT_FLOAT_EQ(p->x, 500);
    EXPECT_FLOAT_EQ(p->y, 400);
}

// ---- The line-up enemy search ----

TEST(VillagerLineUpSearch, ArmageddonBattleGoesForNearestOfOppositeTribe) {
    EmptyScene s;
    CWorld* w = &s.World();
    w->armageddonState = kArmageddonFight;
    CVillager* p = s.StandInLineUp(s.Put(10, 500, 400, 1), 7);
    // Passed over: another tribe, a path walker, a Shaman, a dying person, one off the screen.
    s.Put(7, 505, 400, 2);
    s.Put(40, 510, 400, 3)->pathWalker = true;
    s.Put<CShaman>(41, 515, 400, 3);
    s.Put(42, 520, 400, 3, kStateDying);
    s.Put(43, -2, 400, 3);
    // Candidates: the nearest is a fire thrower, found however far apart the rest are.
    s.Put(44, 900, 700, 3);
    s.Put<CFireThrower>(45, 600, 400, 3);
    s.Put(46, 100, 100, 3);
    p->Update();
    EXPECT_EQ(p->state, kStateFighting);
    EXPECT_EQ(p->subState, 0);
    EXPECT_EQ(p->target, 45);
}

TEST(VillagerLineUpSearch, AStruckPathWalkerIsOneNoLonger) {
    // A walker starts one wound in hand; struck (by a fireball of a raid after the
    // finale), it counts its wounds like anyone and is fought like anyone.
    EmptyScene s;
    CWorld* w = &s.World();
    w->armageddonState = kArmageddonFight;
    CVillager* p = s.StandInLineUp(s.Put(10, 500, 400, 1), 7);
    CVillager* walker = s.Put(40, 510, 400, 3);
    walker->pathWalker = true;
    walker->wounds = -1;
    walker->KnockBack(2);
    EXPECT_FALSE(walker->pathWalker);
    EXPECT_EQ(walker->wounds, 1);
    EXPECT_EQ(walker->state, kStateKnockedBack);
    EXPECT_EQ(walker->timer, kPersonTuning.knockBackTicks);
    p->Update();
    EXPECT_EQ(p->target, 40);
}

TEST(VillagerLineUpSearch, ArmageddonWithoutOppositeTribeFightsAnyoneNearest) {
    EmptyScene s;
    CWorld* w = &s.World();
    w->armageddonState = kArmageddonFight;
    // Its line-up slot number is also the slot of a tribe-2 person: that must not matter.
    CVillager* p = s.StandInLineUp(s.Put(10, 500, 400, 1), 30);
    s.Put(30, 510, 410, 2);
    s.Put(31, 900, 100, 4);
    s.Put(32, 490, 395, 1);  // own tribe
    p->Update();
    EXPECT_EQ(p->state, kStateFighting);
    // Leaving the line-up must wipe the old slot number 30. Left in place, it would be read as
    // person 30, who happens to be an enemy.
    EXPECT_EQ(p->target, -1);
    // Its next search finds the nearest enemy of any tribe, even far beyond 250 pixels.
    s.Person(30)->x = 1000;
    s.Person(30)->y = 700;
    // The fighter searches on cycle 0, and 10 wraps to 0 on the next Update.
    p->cycle = 10;
    p->Update();
    EXPECT_EQ(p->state, kStateFighting);
    // Person 31 is 500 pixels away (400 across, 300 up), person 30 now about 583 (500 across, 300
    // down). The much closer person 32 belongs to the villager's own tribe and is passed over.
    EXPECT_EQ(p->target, 31);
}

namespace {
// A tribe-1 stander whose next tick tries a raid; tribe 2 is the largest.
struct RaidScene : EmptyScene {
    CVillager* leader;
    explicit RaidScene(int w = 1024, int h = 768) : EmptyScene(w, h) {
        leader = StandInLineUp(Put(0, 100, 100, 1), 3);
        leader->cycle = 10;  // cycle 0 on its next tick
        // The counts are indexed by tribe, with 0 for the unaligned, and are set by hand: the raid
        // picks its tribe from them, not from the people placed in the scene.
        World().tribeCounts[1] = 10;
        World().tribeCounts[2] = 20;
    }
};
// The stander's first draw (a gesture, not taken off cycle 0) then the raid draw.
bool RaidDrawWins() {
    // The leader acts on cycle 0, where a draw above 27000 would make it gesture and no raid would
    // be tried. The first draw must therefore stay at or below that before the second can start
    // the raid.
    const int gesture = Rand15();
    return gesture <= 27000 && Rand15() > 32700;
}
}  // namespace

TEST(VillagerLineUpSearch, RaidWithNobodyOnScreenWaitsThirtyTicks) {
    RaidScene s;
    s.Put(50, -20, 300, 2);
    s.Put(51, 500, 1000, 2);
    s.Put(52, 400, 300, 3);  // not the raided tribe
    SeedSoThat(RaidDrawWins);
    s.leader->Update();
    EXPECT_EQ(s.leader->state, kStateLiningUp);
    EXPECT_EQ(s.leader->subState, kSubStateInPlace);
    EXPECT_EQ(s.leader->timer, 30);
    // A raid that finds nobody costs the leader nothing but time: it keeps its slot, so the flag
    // must stay set.
    EXPECT_EQ(s.Flag(1, 3), 1);
}

TEST(VillagerLineUpSearch, NormalPlayTakesAnEnemyOnlyOnAWinningDrawWithin2048) {
    struct Case {
        float enemyX;
        bool drawWins;
        bool raids;
    };
    const Case cases[] = {{600, true, true}, {600, false, false}, {2200, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enemyX << " " << c.drawWins);
        // The scene is 2400 wide so that the enemy at 2200 is on the screen. It is 2100 pixels
        // from the leader at 100, so it is the 2048 limit that rules it out and not the edge of
        // the screen.
        RaidScene s(2400, 600);
        s.Put(50, c.enemyX, 100, 2);
        // The third draw belongs to the single enemy considered. At or below 16384 it is passed
        // over even though it is within reach.
        SeedSoThat([&] { return RaidDrawWins() && (Rand15() > 16384) == c.drawWins; });
        s.leader->Update();
        if (c.raids) {
            EXPECT_EQ(s.leader->state, kStateFighting);
            EXPECT_EQ(s.leader->subState, kSubStateRaiding);
            EXPECT_EQ(s.leader->target, 50);
            // The leader has left its place, so the flag must be cleared; otherwise the slot would
            // stay taken with nobody in it.
            EXPECT_EQ(s.Flag(1, 3), 0);
        } else {
            EXPECT_EQ(s.leader->state, kStateLiningUp);
            EXPECT_EQ(s.leader->timer, 30);
            EXPECT_EQ(s.Flag(1, 3), 1);
        }
    }
}

// ---- Raids ----

struct RaidCase {
    int standers;     // tribe-1 villagers standing in the line-up besides the leader
    int counts[5];    // tribeCounts
    int raidedTribe;  // the tribe the raid must go for
    int expectedRecruits;
    bool greatWarCry;  // sound 6 rather than 3-5
};

TEST(VillagerRaid, RecruitsAtMostFifteenAndCriesByTheirNumber) {
    // The cases sit on both sides of two limits. Twenty standers still give 15 recruits; 14
    // recruits raise the great cry and 13 do not. In the last case tribe 1 itself is largest with
    // 90, so the raid goes for tribe 3 with 30; tribe 4, with a count of 0, is not taken as the
    // smallest.
    const RaidCase cases[] = {
        {20, {0, 21, 60, 0, 0}, 2, 15, true},
        {14, {0, 15, 60, 0, 0}, 2, 14, true},
        {13, {0, 14, 60, 0, 0}, 2, 13, false},
        // The largest tribe is the raider's own: it goes for the smallest instead.
        {5, {0, 90, 60, 30, 0}, 3, 5, false},
    };
    for (const RaidCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.standers << " standers");
        EmptyScene s;
        CWorld* w = &s.World();
        SoundRecorder sounds(*w);
        for (int t = 0; t < 5; ++t) w->tribeCounts[t] = c.counts[t];
        CVillager* leader = s.StandInLineUp(s.Put(0, 100, 100, 1), 0);
        leader->cycle = 10;
        // Person slot and line-up slot carry the same number i, so one index serves for the
        // person, its flag and the target it must keep if it is not recruited.
        for (int i = 1; i <= c.standers; ++i) s.StandInLineUp(s.Put(i, 100.0f + i, 120, 1), i);
        // Not recruited: a fire thrower in the line-up, a villager still walking to its slot.
        CFireThrower* thrower = s.Put<CFireThrower>(60, 200, 200, 1, kStateLiningUp);
        thrower->subState = kSubStateInPlace;
        thrower->target = 60;
        w->lineUp[0].flag[60] = 1;
        CVillager* walking = s.Put(61, 220, 200, 1, kStateLiningUp);
        walking->target = 61;
        w->lineUp[0].flag[61] = 1;
        // Plenty of enemies of tribes 2 and 3 on the screen.
        for (int i = 0; i < 30; ++i) {
            s.Put(100 + i, 300.0f + 20 * i, 500, 2);
            s.Put(140 + i, 300.0f + 20 * i, 600, 3);
        }
        SeedSoThat(RaidDrawWins);
        leader->Update();

        ASSERT_EQ(leader->state, kStateFighting);
        EXPECT_EQ(leader->subState, kSubStateRaiding);
        ASSERT_NE(s.Person(leader->target), nullptr);
        EXPECT_EQ(s.Person(leader->target)->tribe, c.raidedTribe);
        EXPECT_EQ(s.Flag(1, 0), 0);
        int recruits = 0;
        // Recruits are taken in slot order: with 20 standers, 1 to 15 go and 16 to 20 keep their
        // state, their target and their flag.
        for (int i = 1; i <= c.standers; ++i) {
            CPerson* q = s.Person(i);
            if (i <= c.expectedRecruits) {
                EXPECT_EQ(q->state, kStateFighting) << i;
                EXPECT_EQ(q->subState, kSubStateRaiding) << i;
                ASSERT_NE(s.Person(q->target), nullptr);
                EXPECT_EQ(s.Person(q->target)->tribe, c.raidedTribe) << i;
                EXPECT_EQ(s.Flag(1, i), 0) << i;
                recruits += 1;
            } else {
                EXPECT_EQ(q->state, kStateLiningUp) << i;
                EXPECT_EQ(q->target, i) << i;
                EXPECT_EQ(s.Flag(1, i), 1) << i;
            }
        }
        EXPECT_EQ(recruits, c.expectedRecruits);
        EXPECT_EQ(thrower->state, kStateLiningUp);
        EXPECT_EQ(walking->state, kStateLiningUp);
        EXPECT_EQ(s.Flag(1, 60), 1);
        EXPECT_EQ(s.Flag(1, 61), 1);

        // The war cry.
        ASSERT_EQ(sounds.played.size(), 1u);
        if (c.greatWarCry) {
            EXPECT_EQ(sounds.played[0], kSoundAttack99);
        } else {
            EXPECT_GE(sounds.played[0], kSoundAttack3A);
            EXPECT_LE(sounds.played[0], kSoundAttack3C);
        }
    }
}

// ---- Fights ----

TEST(VillagerFight, FighterSearchRangeInAndOutOfArmageddon) {
    struct Case {
        float distance;
        int armageddonState;
        bool drawWins;
        bool finds;
    };
    // The limit in normal play is 250 pixels, so 260 fails even with a winning draw. At 200 the
    // draw decides. In the battle the last case succeeds at 900 pixels with a losing draw, so
    // neither limit applies there.
    const Case cases[] = {
        {260, kArmageddonOff, true, false},  // too far in normal play whatever the draw
        {200, kArmageddonOff, true, true},
        {200, kArmageddonOff, false, false},
        {900, kArmageddonFight, false, true},  // in Armageddon the nearest is taken however far
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " in state " << c.armageddonState);
        EmptyScene s(2000, 768);
        s.World().armageddonState = c.armageddonState;
        CVillager* p = s.Put(5, 100, 400, 1, kStateFighting);
        p->cycle = 10;
        s.Put(9, 100 + c.distance, 400, 2);
        // At 10 pixels this would be the nearest by far, so a search that counted the unaligned
        // would pick 8 instead of 9.
        s.Put(8, 110, 400, 0);  // unaligned people are never enemies
        SeedSoThat([&] { return (Rand15() > 16384) == c.drawWins; });
        p->Update();
        if (c.finds) {
            EXPECT_EQ(p->state, kStateFighting);
            EXPECT_EQ(p->target, 9);
        } else {
            EXPECT_EQ(p->state, kStateIdle);
            EXPECT_EQ(p->target, -1);
            // A fighter that finds nobody idles for 10 ticks before it chooses again.
            EXPECT_EQ(p->timer, 10);
        }
        EXPECT_FLOAT_EQ(p->x, 100) << "searching does not move";
    }
}

TEST(VillagerFight, LosesItsEnemyWhenTheSlotNoLongerHoldsOne) {
    enum Change { kEmpty, kShaman, kDying, kRising, kOffScreen };
    struct Case {
        Change change;
        int subState;
        int expectedState;
    };
    // A plain fighter gives up and goes idle, while a raider stays fighting and looks for another
    // victim. For kEmpty nothing is put in slot 9, so the target points at a vacant slot.
    const Case cases[] = {{kEmpty, 0, kStateIdle},
                          {kShaman, 0, kStateIdle},
                          {kDying, 0, kStateIdle},
                          {kRising, 0, kStateIdle},
                          {kOffScreen, 0, kStateIdle},
                          {kEmpty, kSubStateRaiding, kStateFighting},
                          {kOffScreen, kSubStateRaiding, kStateFighting}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.change << " raider " << (c.subState == kSubStateRaiding));
        EmptyScene s;
        CVillager* p = s.Put(5, 100, 400, 1, kStateFighting);
        p->subState = c.subState;
        p->target = 9;
        p->speed = 2;
        switch (c.change) {
        case kEmpty: break;
        case kShaman: s.Put<CShaman>(9, 150, 400, 2); break;
        case kDying: s.Put(9, 150, 400, 2, kStateDying); break;
        case kRising: s.Put(9, 150, 400, 2, kStateSpiritRising); break;
        // One pixel past the right edge of a screen 1024 wide.
        case kOffScreen: s.Put(9, 1025, 400, 2); break;
        }
        p->Update();
        EXPECT_EQ(p->state, c.expectedState);
        EXPECT_EQ(p->target, -1);
        EXPECT_EQ(p->speed, 0);
        EXPECT_EQ(p->timer, 1);
        // The tick that finds the enemy gone does not also take a step, although the speed was
        // still 2 when it began.
        EXPECT_FLOAT_EQ(p->x, 100);
    }
}

TEST(VillagerFight, AttackerIsNoticedAndTheLineUpSlotReleased) {
    EmptyScene s;
    CVillager* attacker = s.Put(5, 100, 400, 1, kStateFighting);
    attacker->target = 9;
    Face(attacker, 90);
    CVillager* victim = s.StandInLineUp(s.Put(9, 300, 400, 2), 12);
    attacker->Update();
    EXPECT_EQ(attacker->speed, 2);
    EXPECT_GT(attacker->x, 100);
    EXPECT_EQ(victim->state, kStateFighting);
    // The victim's target changes from line-up slot 12 to person 5. The flag has to be cleared
    // while 12 is still known, or the slot could never be released.
    EXPECT_EQ(victim->target, 5);
    EXPECT_EQ(s.Flag(2, 12), 0);

    // Beyond about 353 pixels nobody notices.
    CVillager* far = s.StandInLineUp(s.Put(10, 500, 400, 2), 13);
    // The first Update moved the attacker, so it is put back at 100 to make the distance exactly
    // 400 pixels, beyond the range at which a victim notices.
    attacker->x = 100;
    attacker->target = 10;
    attacker->Update();
    EXPECT_EQ(far->state, kStateLiningUp);
    EXPECT_EQ(far->target, 13);
    EXPECT_EQ(s.Flag(2, 13), 1);
}

TEST(VillagerFight, GesturerInTheLineUpGivesUpItsSlotWhenAttacked) {
    // Its target is about to hold the attacker's person slot, so it must not go back
    // to "its" line-up slot afterwards, nor keep the slot it really had.
    EmptyScene s;
    CVillager* attacker = s.Put(5, 100, 400, 1, kStateFighting);
    attacker->target = 9;
    Face(attacker, 90);
    CVillager* victim = s.StandInLineUp(s.Put(9, 300, 400, 2), 12);
    victim->state = kStateGesturing;
    victim->subState = kSubStateKeepsSlot;
    victim->timer = 10;
    attacker->Update();
    EXPECT_EQ(victim->state, kStateGesturing);
    // The attack does not interrupt the gesture. It resets the substate, which is what sends the
    // villager into a fight rather than back to the line when the gesture runs out ten ticks
    // later.
    EXPECT_EQ(victim->subState, 0);
    EXPECT_EQ(s.Flag(2, 12), 0);
    for (int i = 0; i < 10; ++i) victim->Update();
    EXPECT_EQ(victim->state, kStateFighting);
    EXPECT_EQ(victim->target, -1);
}

TEST(VillagerFight, BlowKnocksBackAndTheSixthWoundKills) {
    struct Case {
        int woundsBefore;
        bool standing;  // the victim was standing in the line-up
        int stateAfterKnockBack;
    };
    // The blow adds one wound and the total decides: 4 becomes 5 and the victim fights on, 5
    // becomes 6 and it dies. Standing in the line-up makes no difference to that, apart from the
    // slot to be released.
    const Case cases[] = {
        {0, false, kStateFighting}, {4, true, kStateFighting}, {5, false, kStateDying}, {5, true, kStateDying}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.woundsBefore << " wounds, standing " << c.standing);
        EmptyScene s;
        CVillager* attacker = s.Put(5, 100, 400, 1, kStateFighting);
        // The two stand 10 pixels apart, near enough to strike, so the attacker punches on this
        // tick instead of walking.
        attacker->target = 9;
        CVillager* victim =
            c.standing ? s.StandInLineUp(s.Put(9, 110, 400, 2), 12) : s.Put(9, 110, 400, 2, kStateFighting);
        victim->wounds = c.woundsBefore;
        Face(victim, -90);  // facing the attacker: thrown back to the right
        SeedSoThat([] { return Rand15() > 16384; });
        attacker->Update();
        ASSERT_EQ(attacker->state, kStatePunching);
        EXPECT_EQ(attacker->speed, 0);
        EXPECT_EQ(victim->state, kStateKnockedBack);
        EXPECT_EQ(victim->wounds, c.woundsBefore + 1);
        if (c.standing) {
            EXPECT_EQ(s.Flag(2, 12), 0);
        }

        for (int tick = 1; tick <= 3; ++tick) {
            victim->Update();
            // The victim is thrown against its facing, 10 pixels a tick for three ticks: 120, 130,
            // 140. What becomes of it is settled on the third tick, not when the blow lands.
            EXPECT_NEAR(victim->x, 110 + 10 * tick, 1e-3);
            if (tick < 3) {
                EXPECT_EQ(victim->state, kStateKnockedBack);
            }
        }
        EXPECT_EQ(victim->state, c.stateAfterKnockBack);
        if (c.stateAfterKnockBack == kStateDying) {
            EXPECT_EQ(victim->anim, 0);
            EXPECT_GE(victim->timer, 10);
            EXPECT_LE(victim->timer, 20);
        } else {
            // A survivor forgets whom it was fighting and has to search again, whereas the
            // attacker keeps its target.
            EXPECT_EQ(victim->target, -1);
            EXPECT_EQ(victim->speed, 0);
        }

        // The attacker punches for four ticks and resumes the same fight.
        for (int tick = 1; tick <= 3; ++tick) {
            attacker->Update();
            EXPECT_EQ(attacker->state, kStatePunching);
        }
        attacker->Update();
        EXPECT_EQ(attacker->state, kStateFighting);
        EXPECT_EQ(attacker->target, 9);
    }
}

TEST(VillagerFight, DyingThenRisingThenRemoved) {
    EmptyScene s;
    CVillager* p = s.Put(5, 300, 400, 3, kStateDying);
    p->timer = 12;
    p->anim = 0;
    int ticks = 0;
    while (p->state == kStateDying && ticks < 100) {
        p->Update();
        ++ticks;
    }
    ASSERT_EQ(p->state, kStateSpiritRising);
    EXPECT_GE(ticks, 12 + 4);  // the timer, then three steps on alternate ticks
    EXPECT_LE(ticks, 12 + 5);
    EXPECT_EQ(p->timer, 200);
    float lastY = p->y, lastRise = 0;
    // The tick count runs on from the dying phase, so 400 bounds both phases together. Update
    // raises the dead flag without freeing the person, which is why p can still be read after the
    // loop.
    while (!p->dead && ticks < 400) {
        p->Update();
        const float rise = lastY - p->y;
        // The spirit speeds up as it rises: the distance per tick never shrinks, and it is capped
        // at 20 pixels.
        EXPECT_GE(rise, lastRise);
        EXPECT_LE(rise, 20);
        EXPECT_FLOAT_EQ(p->x, 300);
        lastY = p->y;
        lastRise = rise;
        ++ticks;
    }
    EXPECT_EQ(p->dead, 1);
    // It is removed once it is more than 20 pixels above the top edge, so it does not vanish while
    // still in view.
    EXPECT_LT(p->y, -20);
}

// ---- The finale's path walker ----

namespace {
// Three points with the pen toggled at the first and the last, then the exit.
struct PathScene : EmptyScene {
    CVillager* walker;
    PathScene() {
        CWorld* w = &World();
        const float px[] = {100, 160, 220, 1044};
        const float py[] = {300, 320, 300, 300};
        const int flags[] = {1, 0, 1, 0};
        for (int i = 0; i < 4; ++i) {
            w->path.x[i] = px[i];
            w->path.y[i] = py[i];
            w->path.flag[i] = flags[i];
        }
        w->pathCount = 3;
        w->armageddonState = kArmageddonFinale;
        w->tick51 = 20;
        walker = Put(30, 40, 300, 2, kStateWalkingPath);
        walker->wounds = -1;
        walker->pathWalker = true;
        walker->target = 0;
        walker->footprints = 0;
        walker->dirX = walker->dirY = 0.75f;
    }
};
}  // namespace

TEST(VillagerPath, PenTogglesAtMarkedPointsAndTheWalkerLeavesOffScreen) {
    PathScene s;
    CWorld* w = &s.World();
    std::vector<std::pair<int, int>> penAt;  // point reached, pen after it
    int lastTarget = 0;
    for (int tick = 0; tick < 2000 && !s.walker->dead; ++tick) {
        s.walker->Update();
        // The target moves on exactly when a point is reached, so the old value names the point
        // and footprints shows the pen after it. The exit adds no entry because the target stays
        // at 3 there.
        if (s.walker->target != lastTarget) {
            penAt.push_back({lastTarget, s.walker->footprints});
            lastTarget = s.walker->target;
        }
    }
    // The pen starts at 0. Point 0 is marked and turns it on, point 1 is not and leaves it, point
    // 2 is marked and turns it off, so the walk to the exit draws nothing.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 1}, {2, 0}};
    EXPECT_EQ(penAt, expected);
    EXPECT_EQ(s.walker->dead, 1);
    EXPECT_EQ(s.walker->subState, kSubStateFinished);
    EXPECT_EQ(w->pathFinished, 1);
    EXPECT_FLOAT_EQ(s.walker->x, 1044);
    // On arrival the walker is turned to face down the screen, whatever direction it came from.
    EXPECT_FLOAT_EQ(s.walker->dirY, 1);
}

TEST(VillagerPath, HaltsSevenTicksInFiftyOneExceptWhileRestoring) {
    struct Case {
        int tick51;
        int armageddonState;
        bool moves;
    };
    // Ticks 0 and 6 are the ends of the halt, and 7 and 50 the ends of the walk. Tick 3 falls
    // within the halt, so it shows that closing halts like the finale and restoring does not.
    const Case cases[] = {{0, kArmageddonFinale, false}, {6, kArmageddonFinale, false}, {7, kArmageddonFinale, true},
                          {50, kArmageddonFinale, true}, {3, kArmageddonRestore, true}, {3, kArmageddonClosing, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tick51 " << c.tick51 << " state " << c.armageddonState);
        PathScene s;
        s.World().tick51 = c.tick51;
        s.World().armageddonState = c.armageddonState;
        s.walker->Update();
        // The scene starts the walker at x 40, so a changed x means that it took a step.
        EXPECT_EQ(s.walker->x != 40, c.moves);
    }
}

TEST(VillagerPath, WalkEndsAtTheGoalItStandsOn) {
    struct Case {
        int armageddonState;
        int target;
        float x;
        bool removed;
    };
    const Case cases[] = {
        {kArmageddonFinale, 3, 1044, true},    // the exit point, off the screen
        {kArmageddonRestore, 1, 160, false},   // restoring: the walk ends at whatever point it reaches
        {kArmageddonRestore, 3, 1044, false},  // off the screen, but only the finale removes it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.armageddonState << " " << c.target);
        PathScene s;
        CWorld* w = &s.World();
        w->armageddonState = c.armageddonState;
        s.walker->target = c.target;
        // Starting 2 pixels right of the goal and 1 above it is within reach but not on the point,
        // so the exact x checked below shows that arrival sets the walker onto it.
        s.walker->x = w->path.x[c.target] + 2;
        s.walker->y = w->path.y[c.target] - 1;
        s.walker->Update();
        EXPECT_EQ(s.walker->subState, kSubStateFinished);
        EXPECT_FLOAT_EQ(s.walker->x, c.x);
        EXPECT_EQ(w->pathFinished, 1);
        EXPECT_EQ(s.walker->dead, c.removed ? 1 : 0);
        // An arrived walker stands from then on.
        if (!c.removed) {
            // A second Update must change nothing: a finished walker neither walks on nor resets
            // the world's finished mark.
            s.walker->Update();
            EXPECT_FLOAT_EQ(s.walker->x, c.x);
            EXPECT_EQ(w->pathFinished, 1);
        }
    }
}

// ---- Conversion ----

TEST(VillagerJoinTribe, SwirlAndThirtySparksInTheTribesColour) {
    EmptyScene s;
    CWorld* w = &s.World();
    SoundRecorder sounds(*w);
    CVillager* p = s.Put(12, 400, 300, 0, kStateWandering);
    // A target from before the conversion. The swirl mote must receive this 77, while the villager
    // itself ends with -1, so the mote has to be made before the target is cleared.
    p->target = 77;
    p->speed = 2;
    p->JoinTribe(3);
    EXPECT_EQ(p->tribe, 3);
    EXPECT_EQ(p->state, kStateIdle);
    EXPECT_EQ(p->speed, 0);
    EXPECT_EQ(p->target, -1);
    EXPECT_GE(p->timer, 10);
    EXPECT_LE(p->timer, 40);
    int swirls = 0, sparks = 0;
    for (int j = 0; j < kMaxEffects; ++j) {
        const CProjectile* e = s.Effect(j);
        if (!e) continue;
        // Effects carry the new tribe, not the 0 the villager had before, so the tribe must be set
        // before they are made.
        EXPECT_EQ(e->param, 3);
        if (e->kind == kEffectSwirlMote) {
            ++swirls;
            EXPECT_EQ(e->target, 77);
            EXPECT_FLOAT_EQ(e->x, 400);
        } else if (e->kind == kEffectSpark) {
            ++sparks;
            const float dx = e->x - 400, dy = e->y - 300;
            // Sparks start at whole-pixel offsets of at most 15 either way from the villager.
            EXPECT_TRUE(dx == std::floor(dx) && std::fabs(dx) <= 15);
            EXPECT_TRUE(dy == std::floor(dy) && std::fabs(dy) <= 15);
            EXPECT_FLOAT_EQ(e->vx, 0);
            // The factor is one thirtieth: a spark 15 pixels below moves down by 0.5 a tick, one 6
            // above moves up by 0.2, and one level with the villager stays at its height.
            EXPECT_FLOAT_EQ(e->vy, dy * 0.0333333351f) << "drifts by its own vertical offset";
            EXPECT_LE(std::fabs(e->vy), 0.5f);
        }
    }
    EXPECT_EQ(swirls, 1);
    EXPECT_EQ(sparks, 30);
    EXPECT_EQ(sounds.played, std::vector<int>{kSoundConvert});
}

// ---- Sprite frames ----

struct FrameCase {
    const char* name;
    int tribe, state, subState;
    double heading;
    float speed;
    int anim, toggle;
    int expected;
};

TEST(VillagerFrames, FrameForStateSectorAndStep) {
    const FrameCase cases[] = {
        {"tribe 2 walking down", 2, kStateWandering, 0, 0, 2, 0, 0, kFrameVillagerWalkFirst[1]},
        {"tribe 2 walking down, step 3", 2, kStateWandering, 0, 0, 2, 3, 0, kFrameVillagerWalkFirst[1] + 3},
        {"tribe 2 walking left", 2, kStateWandering, 0, -90, 2, 0, 0, kFrameVillagerWalkFirst[1] + 27},
        {"tribe 2 walking left, step 3", 2, kStateWandering, 0, -90, 2, 3, 0, kFrameVillagerWalkFirst[1] + 24},
        {"tribe 2 standing facing up", 2, kStateIdle, 0, 180, 0, 2, 1, kFrameVillagerStandFirst[1] + 4},
        {"unaligned walking right", 0, kStateWandering, 0, 90, 2, 0, 0, kFrameVillagerWalkUnaligned + 8},
        {"unaligned walking right, step 3", 0, kStateWandering, 0, 90, 2, 3, 0, kFrameVillagerWalkUnaligned + 11},
        {"unaligned standing down and left", 0, kStateIdle, 0, -45, 0, 0, 0, kFrameVillagerStandUnaligned + 7},
        {"tribe 1 knocked back facing down", 1, kStateKnockedBack, 0, 0, 10, 2, 1, kFrameKnockedBackFirst[0]},
        {"tribe 1 knocked back facing right", 1, kStateKnockedBack, 0, 90, 10, 0, 0, kFrameKnockedBackFirst[0] + 2},
        {"tribe 1 punch down, first tick", 1, kStatePunching, 0, 0, 0, 0, 0, kFrameVillagerPunchFirst[0]},
        {"tribe 1 punch down, fourth tick", 1, kStatePunching, 0, 0, 0, 3, 0, kFrameVillagerPunchFirst[0] + 2},
        {"tribe 1 punch left, first tick", 1, kStatePunching, 0, -90, 0, 0, 0, kFrameVillagerPunchFirst[0] + 13},
        {"tribe 1 punch left, fourth tick", 1, kStatePunching, 0, -90, 0, 3, 0, kFrameVillagerPunchFirst[0] + 11},
        {"tribe 1 gesturing down", 1, kStateGesturing, 9, 0, 0, 0, 0, kFrameVillagerGestureFirst[0]},
        {"tribe 1 gesturing left", 1, kStateGesturing, 0, -90, 0, 0, 0, kFrameVillagerGestureFirst[0] + 27},
        {"tribe 3 dying facing up", 3, kStateDying, 0, 180, 0, 0, 1, kFrameDyingFirst[2] + 12},
        {"tribe 3 dying facing up, step 2", 3, kStateDying, 0, 180, 0, 2, 1, kFrameDyingFirst[2] + 14},
        {"tribe 3 dying facing left, step 2", 3, kStateDying, 0, -90, 0, 2, 0, kFrameDyingFirst[2] + 18},
        {"tribe 3 spirit", 3, kStateSpiritRising, 0, 45, 0, 1, 0, kFrameSpiritFirst[2]},
        {"tribe 4 walker arrived", 4, kStateWalkingPath, 4, 0, 0, 0, 0, kFrameVillagerWaveFirst[3]},
        {"tribe 4 walker arrived, step 2", 4, kStateWalkingPath, 4, 0, 0, 2, 0, kFrameVillagerWaveFirst[3] + 2},
        {"tribe 4 walker walking right", 4, kStateWalkingPath, 0, 90, 2, 0, 0, kFrameVillagerWalkFirst[3] + 8},
        {"unaligned walker arrived", 0, kStateWalkingPath, 4, 0, 0, 1, 0, kFrameVillagerWaveUnaligned + 1},
        {"tribe 9 walking down", 9, kStateFighting, 0, 0, 2, 1, 0, kFrameVillagerWalkUnaligned + 1},
        {"tribe 4 held, standing down and right", 4, kStateHeld, 0, 45, 0, 0, 0, kFrameVillagerStandFirst[3] + 1},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScene s;
        s.World().tick51 = 20;
        CVillager* p = s.Put(3, 500, 400, c.tribe, c.state);
        p->subState = c.subState;
        Face(p, c.heading);
        Pose(p, c.speed, c.anim, c.toggle);
        int rect[4];
        p->Draw(rect);
        EXPECT_EQ(p->frame, c.expected);
        EXPECT_EQ(rect[0], 495);
        EXPECT_EQ(rect[3], 405);
    }
}

TEST(VillagerFrames, AnimationSequences) {
    struct Sequence {
        const char* name;
        int tribe, state, subState;
        double heading;
        float speed;
        int armageddonState, tick51;
        std::vector<int> frames;  // from anim 0 and toggle 0, the toggle flipping every tick
    };
    // Walking steps on when the toggle is 1, so after the first draw each picture shows twice. A
    // punch steps on every tick and spreads three pictures over its four ticks as 655, 656, 656,
    // 657. A walker halted in the finale cycles through three pictures of its own, but while
    // restoring it shows the plain standing picture.
    const Sequence sequences[] = {
        {"tribe 2 walking down", 2, kStateWandering, 0, 0, 2, 0, 20, {80, 81, 81, 82, 82, 83, 83, 80, 80}},
        {"tribe 2 walking left", 2, kStateWandering, 0, -90, 2, 0, 20, {107, 106, 106, 105, 105, 104, 104, 107}},
        {"tribe 1 punch down", 1, kStatePunching, 0, 0, 0, 0, 20, {655, 656, 656, 657, 655}},
        {"tribe 4 walker halted in the finale",
         4,
         kStateWalkingPath,
         0,
         0,
         0,
         kArmageddonFinale,
         4,
         {1158, 1159, 1159, 1160, 1160, 1158}},
        {"tribe 4 walker halted while restoring",
         4,
         kStateWalkingPath,
         0,
         0,
         0,
         kArmageddonRestore,
         4,
         {192, 192, 192}},
        {"standing still keeps its step", 1, kStateIdle, 0, 0, 0, 0, 20, {72, 72, 72}},
    };
    for (const Sequence& q : sequences) {
        SCOPED_TRACE(q.name);
        EmptyScene s;
        s.World().armageddonState = q.armageddonState;
        s.World().tick51 = q.tick51;
        CVillager* p = s.Put(3, 500, 400, q.tribe, q.state);
        p->subState = q.subState;
        Face(p, q.heading);
        p->speed = q.speed;
        p->anim = 0;
        p->toggle = 0;
        std::vector<int> shown;
        int rect[4];
        for (size_t i = 0; i < q.frames.size(); ++i) {
            p->Draw(rect);
            shown.push_back(p->frame);
            // No Update runs between the draws, so the flip has to be made here; without it the
            // walking cycle would never advance.
            p->toggle = 1 - p->toggle;
        }
        EXPECT_EQ(shown, q.frames);
    }
}

// ---- A villager-only scene over many ticks ----

TEST(VillagerLongRun, LineUpFlagsAndPositionsStaySound) {
    EmptyScene s;
    CWorld* w = &s.World();
    s.settings.darkenAmount = 0;
    for (int i = 0; i < 120; ++i) {
        const float x = RandomFloat(1000) + 12, y = RandomFloat(740) + 14;
        CVillager* p = s.Put(i, x, y, 0);
        // Different starting cycles keep the villagers from all deciding on the same tick.
        p->cycle = RandomInt(10);
        // The remainder spreads the 120 villagers evenly, 30 to a tribe, so that there are enemies
        // for all and the line-ups fill.
        p->JoinTribe(1 + i % 4);
    }
    // Joining leaves a mote and 30 sparks per villager, which are cleared before the run. The loop
    // variable is a reference to the table's own pointer, so setting it to null empties the entry
    // and the world does not meet a freed effect.
    for (CProjectile*& e : w->effects) {
        delete e;
        e = nullptr;
    }
    int deaths = 0, raiders = 0;
    int lastState[kMaxPeople] = {};
    for (int tick = 0; tick < 3000; ++tick) {
        w->Tick();
        for (int i = 0; i < kMaxPeople; ++i) {
            const CPerson* p = w->people[i];
            // A death is counted on the tick the state changes to dying; without the comparison it
            // would be counted again on every tick of the dying phase.
            if (p && p->state == kStateDying && lastState[i] != kStateDying) ++deaths;
            // An empty slot is remembered as -1, so a person who later appears in it is not
            // compared with the one who was there before.
            lastState[i] = p ? p->state : -1;
        }
        // Every taken line-up slot has exactly one holder, and every holder its own slot.
        int holders[4][kSlotTableSize] = {};
        for (CPerson* p : w->people) {
            if (!p) continue;
            ASSERT_TRUE(std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->dirX) && std::isfinite(p->dirY));
            ASSERT_LT(p->frame, w->frameCount);
            // Adds one per raider per tick, so the sum shows that raids took place but not how
            // many.
            raiders += p->state == kStateFighting && p->subState == kSubStateRaiding;
            const bool holds =
                p->state == kStateLiningUp || (p->state == kStateGesturing && p->subState == kSubStateKeepsSlot);
            // A villager can be lining up with no slot yet, its target still -1. It holds nothing
            // and must not be counted.
            if (holds && p->target >= 0) {
                ASSERT_GE(p->tribe, 1);
                ASSERT_LE(p->tribe, 4);
                holders[p->tribe - 1][p->target] += 1;
            }
        }
        // Comparing the count with the flag catches both kinds of damage: 0 against 1 is a slot
        // never released, and 2 against 1 is a slot shared by two villagers. A count of 1 against
        // 0 means an occupied slot that could be given away again.
        for (int t = 0; t < 4; ++t)
            for (int i = 0; i < kSlotTableSize; ++i)
                ASSERT_EQ(holders[t][i], w->lineUp[t].flag[i])
                    << "tick " << tick << " tribe " << t + 1 << " slot " << i;
    }
    // Without deaths and raids the checks above would pass without having tried the cases in which
    // slots are given up abruptly.
    EXPECT_GT(deaths, 0) << "fights end in deaths";
    EXPECT_GT(raiders, 0) << "raids happen";
}
