// The fire thrower: aiming and throwing, the enemy searches, raids, line-up places,
// wounds and dying, and which sprite frame each state shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "effects/projectile.h"
#include "people/fire_thrower.h"
#include "scene_fixture.h"

namespace {

// Factor from degrees to radians, since std::sin and std::cos take radians. The case tables below
// are written in degrees.
constexpr double kDegree = 3.14159265358979 / 180.0;

// (dx, dy) of length d at heading h degrees (0 down the screen, 90 to the right).
void Offset(double h, double d, float* dx, float* dy) {
    *dx = static_cast<float>(d * std::sin(h * kDegree));
    *dy = static_cast<float>(d * std::cos(h * kDegree));
}

}  // namespace

// ---- Aiming: the turning steps and the throw check ----

struct TurnCase {
    // Reaches only SCOPED_TRACE, so that a failure inside the loop says which row it came from.
    const char* name;
    double r;    // heading difference to the goal, facing down (-180 = straight at it)
    float step;  // expected rotation, 0 = none
};

// Each row makes exactly one Update from a facing of straight down, so the new facing shows a
// single turning step. The rows sit inside the bands of heading difference and on both sides of
// the line to the goal, because the size and the sign of the step depend on both.
TEST(FireThrowerAim, TurningStepByHeadingDifference) {
    const TurnCase cases[] = {
        {"far off, goal to the right", 60, -0.3f},
        {"far off, goal to the left", -60, 0.3f},
        {"off, right", 120, -0.1f},
        {"off, left", -120, 0.1f},
        {"near, right", 165, -0.01f},
        {"near, left", -165, 0.01f},
        {"just right of the line", 177, 0.01f},
        {"just left of the line", -177, 0},
        {"straight at it", -180, 0},
        {"straight away from it", 0, 0.01f},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScene s;
        CPerson* p = s.AddStill(kKindFireThrower, 500, 400, 1, kStateLiningUp);
        p->subState = 0;
        // The field target has two meanings. While a person lines up it is the number of a place
        // in its tribe's line-up table; while it fights it is the slot of another person. Here it
        // is place 0, and sub-state 0 means it is still walking there.
        p->target = 0;
        // Facing down (heading 0), a goal at heading g gives r = 180 - g, or -180 - g for g < 0.
        const double g = c.r > 0 ? 180 - c.r : (c.r == 0 ? 180 : -180 - c.r);
        float dx, dy;
        // For r = 60 the heading is g = 120, which gives dx = 86.6 and dy = -50: a goal up and to
        // the right of a person who faces down. For r = -60 the goal is mirrored to the left.
        Offset(g, 100, &dx, &dy);
        // The tables are indexed by tribe - 1, so lineUp[0] belongs to tribe 1. A flag of 1 marks
        // the place as taken, here by this person, and its coordinates are the goal it walks to.
        s.World().lineUp[0].flag[0] = 1;
        s.World().lineUp[0].x[0] = 500 + dx;
        s.World().lineUp[0].y[0] = 400 + dy;

        p->Update();

        // The expected facing starts from the same (0, 1) as the person and is turned by the same
        // RotateVector. A step of 0 leaves it untouched, so those rows demand an unchanged facing.
        float ex = 0, ey = 1;
        if (c.step != 0) RotateVector(ex, ey, c.step);
        EXPECT_FLOAT_EQ(p->dirX, ex);
        EXPECT_FLOAT_EQ(p->dirY, ey);
        // Walking goes on at full speed whatever the turn, even with the goal straight behind.
        EXPECT_EQ(p->speed, 2.0f);
    }
}

struct ThrowCase {
    const char* name;
    float distance;  // to the target
    double offLine;  // degrees between the facing and the target
    bool drawWins;   // the throw draw exceeds 30000
    // Not the value stored in the person: Update counts a running timer down before the fight step
    // reads it.
    int timer;       // the timer as the fight step sees it
    bool throws;
};

// A throw needs a won draw, a target within reach, a facing close to the line and a timer that
// lets it through. Apart from the passing rows, each row spoils one of these and leaves the others
// favourable. The pairs 499 and 501 px, and 4 and 6 degrees, close in on the limits of reach and
// aim from both sides.
TEST(FireThrowerAim, ThrowCheck) {
    const ThrowCase cases[] = {
        {"150 px, facing it", 150, 0, true, 0, true},
        {"the draw fails", 150, 0, false, 0, false},
        {"timer still running while standing", 150, 0, true, 1, false},
        {"200 px: walking clears the timer", 200, 0, true, 5, true},
        {"499 px", 499, 0, true, 0, true},
        {"501 px: out of reach", 501, 0, true, 0, false},
        {"4 degrees right", 150, 4, true, 0, true},
        {"4 degrees left", 150, -4, true, 0, true},
        {"6 degrees right", 150, 6, true, 0, false},
        {"6 degrees left", 150, -6, true, 0, false},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScene s;
        CPerson* p = s.AddStill(kKindFireThrower, 300, 100, 1, kStateFighting);  // facing down
        float dx = 0, dy = c.distance;
        if (c.offLine != 0) Offset(c.offLine, c.distance, &dx, &dy);
        CPerson* enemy = s.AddStill(kKindVillager, 300 + dx, 100 + dy, 2);
        p->target = s.SlotOf(enemy);
        // Stored one higher to make up for the countdown in Update: a row with 5 stores 6. Zero
        // stays zero, as a timer that has run out is not counted further.
        p->timer = c.timer == 0 ? 0 : c.timer + 1;
        // Choosing the seed by what the next draw must satisfy makes the random decision certain.
        // The single condition is for the throw draw, so an earlier draw in Update would upset the
        // rows.
        SeedForDraws({c.drawWins ? Above(30000) : AtMost(30000)});

        p->Update();

        EXPECT_EQ(p->state, c.throws ? kStateThrowing : kStateFighting);
        if (c.throws) {
            // These four ticks are the whole throwing motion. The fireball leaves only when they
            // have run out, which the next test follows tick by tick.
            EXPECT_EQ(p->timer, 4);
            EXPECT_EQ(p->speed, 0.0f);
            EXPECT_EQ(p->anim, 0);
        } else {
            // It stands still when the squared distance is at most 25000, about 158 px, and walks
            // beyond that. At 150 px the square is 22500, so the speed is 0; at 200 px it is
            // 40000, so the speed is 2.
            EXPECT_EQ(p->speed, c.distance * c.distance > 25000 ? 2.0f : 0.0f);
        }
        // The target is kept whether or not the throw starts, because the fireball needs it
        // several ticks later.
        EXPECT_EQ(p->target, s.SlotOf(enemy));
    }
}

TEST(FireThrowerAim, ThrowFreesThePlaceAndTheFireballLeavesOnTheFourthTick) {
    EmptyScene s;
    SoundRecorder recorder(s.World());
    CPerson* p = s.AddStill(kKindFireThrower, 300, 200, 3, kStateFighting);  // facing down
    CPerson* enemy = s.AddStill(kKindVillager, 300, 350, 4);
    // The target waits in place 7 of tribe 4, so the throw has a place to free in lineUp[3].
    s.StandInLineUp(enemy, 7);
    p->target = s.SlotOf(enemy);
    SeedForDraws({Above(30000)});

    p->Update();
    ASSERT_EQ(p->state, kStateThrowing);
    EXPECT_EQ(s.World().lineUp[3].flag[7], 0);  // the target loses its place...
    EXPECT_EQ(enemy->state, kStateLiningUp);    // ...but does not notice yet

    // The timer starts at 4 and these three ticks bring it to 1. No fireball may exist before the
    // fourth.
    for (int tick = 1; tick <= 3; ++tick) {
        p->Update();
        EXPECT_EQ(p->state, kStateThrowing) << "tick " << tick;
        EXPECT_TRUE(s.EffectsOfKind(kEffectFireball).empty());
    }
    p->Update();
    EXPECT_EQ(p->state, kStateRecovering);
    EXPECT_GE(p->timer, 8);
    EXPECT_LE(p->timer, 11);
    const auto fireballs = s.EffectsOfKind(kEffectFireball);
    ASSERT_EQ(fireballs.size(), 1u);
    EXPECT_EQ(fireballs[0]->x, 300.0f);
    EXPECT_EQ(fireballs[0]->y, 200.0f);
    // The velocity is the facing times 10, so facing (0, 1) gives (0, 10). The fireball starts at
    // the thrower's own position and carries its tribe in param.
    EXPECT_EQ(fireballs[0]->vx, 0.0f);
    EXPECT_EQ(fireballs[0]->vy, 10.0f);
    EXPECT_EQ(fireballs[0]->param, 3);
    EXPECT_EQ(fireballs[0]->target, s.SlotOf(enemy));
    EXPECT_EQ(recorder.played, std::vector<int>{kSoundFireCast});

    // Copied before the loop because Update changes the timer. The person must be fighting again
    // after exactly this many ticks, whichever value from 8 to 11 was drawn.
    const int recover = p->timer;
    for (int tick = 0; tick < recover; ++tick) p->Update();
    EXPECT_EQ(p->state, kStateFighting);
}

// With the goal at its own position the direction to it has length zero. Normalising that vector
// or dividing by its length would put NaN into the facing, and every later move would spread it to
// the position.
TEST(FireThrowerAim, StandingOnItsGoalKeepsAFiniteFacing) {
    EmptyScene s;
    CPerson* p = s.AddStill(kKindFireThrower, 200, 200, 2, kStateLiningUp);
    p->subState = 0;
    p->target = 0;
    s.World().lineUp[1].flag[0] = 1;
    s.World().lineUp[1].x[0] = 200;
    s.World().lineUp[1].y[0] = 200;
    // The last facing has no length either, so neither of the two vectors in the angle calculation
    // gives a direction.
    const float facings[][2] = {{0, -1}, {1, 0}, {0.6f, 0.8f}, {0, 0}};
    for (const auto& facing : facings) {
        p->dirX = facing[0];
        p->dirY = facing[1];
        // The same person is used for all four facings, and arriving has set the sub-state to in
        // place. Without this reset the later rounds would skip the walking step.
        p->subState = 0;
        p->Update();
        EXPECT_TRUE(std::isfinite(p->dirX) && std::isfinite(p->dirY));
        EXPECT_EQ(p->subState, kSubStateInPlace);  // arrived
        EXPECT_EQ(p->x, 200.0f);
    }
}

// ---- The enemy searches ----

TEST(FireThrowerSearch, ArmageddonFightTakesTheNearestOfTheOppositeTribe) {
    // Tribes 1 and 3 are opposites, and so are 2 and 4. Index 0 is only a filler that lets the
    // tribe number be used directly.
    const int opposite[5] = {0, 3, 4, 1, 2};
    for (int tribe = 1; tribe <= 4; ++tribe) {
        SCOPED_TRACE("tribe " + std::to_string(tribe));
        // Wider than the 2048 px of the ordinary search, so that an enemy 2200 px away can still
        // be on the screen.
        EmptyScene s(2400, 400);
        s.World().armageddonState = kArmageddonFight;
        CPerson* p = s.AddStill(kKindFireThrower, 100, 200, tribe);
        s.StandInLineUp(p, 3);
        const int e = opposite[tribe];
        // Nearer people who do not qualify: other tribes, a Shaman, a dying one, one on the edge.
        for (int t = 1; t <= 4; ++t)
            if (t != tribe && t != e) s.AddStill(kKindVillager, 150, 200, t);
        // The Shaman and the dying villager are only 20 and 30 px away, against 900 px for the
        // right choice. If a qualifying check were dropped, one of these would be picked.
        s.AddStill(kKindShaman, 120, 200, e);
        s.AddStill(kKindVillager, 130, 200, e, kStateDying);
        s.AddStill(kKindVillager, 0, 210, e);
        // Beyond 2048 px: only Armageddon takes it; the nearer one comes later in the table.
        CPerson* far = s.AddStill(kKindFireThrower, 2300, 200, e);
        CPerson* near = s.AddStill(kKindVillager, 1000, 200, e);

        uint32_t before = RandomState();
        p->Update();
        // The coin is still tossed for the one in reach, though Armageddon ignores it.
        EXPECT_EQ(DrawsBetween(before, RandomState()), 1);
        // The sub-state is 0 and not raiding: the Armageddon fight takes people out of their
        // places one by one, without a leader who recruits.
        EXPECT_EQ(p->state, kStateFighting);
        EXPECT_EQ(p->subState, 0);
        EXPECT_EQ(p->target, s.SlotOf(near));
        EXPECT_EQ(s.World().lineUp[tribe - 1].flag[3], 1);  // kept until the world clears it

        near->state = kStateSpiritRising;  // gone: the far one is the only candidate left
        s.StandInLineUp(p, 3);
        before = RandomState();
        p->Update();
        // The remaining enemy is beyond 2048 px, where no coin is tossed, so the random state must
        // not move at all.
        EXPECT_EQ(DrawsBetween(before, RandomState()), 0);
        EXPECT_EQ(p->target, s.SlotOf(far));
    }
}

TEST(FireThrowerSearch, ArmageddonFightWithoutOppositeTribeFightsWhoeverIsNearest) {
    EmptyScene s;
    s.World().armageddonState = kArmageddonFight;
    CPerson* p = s.AddStill(kKindFireThrower, 100, 100, 1);
    // These four fill slots 1 to 4, which puts the tribe-2 villager into slot 5, the same number
    // as the line-up place used below. They are of the searcher's own tribe and must not be picked
    // either, though they stand nearest.
    for (int i = 1; i < 5; ++i) s.AddStill(kKindVillager, 50, 50, 1);
    CPerson* inPlaceSlot = s.AddStill(kKindVillager, 900, 700, 2);  // slot 5
    CPerson* nearest = s.AddStill(kKindVillager, 300, 100, 4);
    // The test proves nothing unless the two numbers agree, so it stops here if the slots are
    // handed out differently.
    ASSERT_EQ(s.SlotOf(inPlaceSlot), 5);
    s.StandInLineUp(p, 5);

    p->Update();
    EXPECT_EQ(p->state, kStateFighting);
    // Target 5 meant a place a moment ago. Left in the field it would now be read as a person's
    // slot, so it has to be cleared when the search finds nobody.
    EXPECT_EQ(p->target, -1);  // not person 5, whose slot number is its place's
    EXPECT_EQ(s.World().lineUp[0].flag[5], 1);

    // A fighter without a target searches only on a tick of cycle 0, so the phase is set for the
    // next Update. The tribe-4 villager at 200 px then beats the tribe-2 one at 1000 px.
    SetPhase(p, 0, 0);
    p->Update();
    EXPECT_EQ(p->target, s.SlotOf(nearest));
}

struct RaidSearchCase {
    const char* name;
    // The order matters as much as the distance. The search goes through the slots in turn and
    // tosses only for someone nearer than the one chosen so far.
    std::vector<float> distances;  // tribe-2 people in slot order, straight right of the leader
    std::vector<bool> tosses;      // coin tosses drawn, in order, after the raid draw
    int chosen;                    // index into distances, -1 = nobody
};

// With 600 and 300 px both are tossed for, as the second is nearer: win and win gives the nearer
// one, win and lose leaves the farther. With 300 first and won, the one at 600 px gets no toss.
// Counting the draws shows these skipped tosses, which the chosen target alone would not.
TEST(FireThrowerSearch, RaidSearchTossesCoinsInNormalPlay) {
    const RaidSearchCase cases[] = {
        {"both tosses win: the nearer", {600, 300}, {true, true}, 1},
        {"the nearer loses: the farther", {600, 300}, {true, false}, 0},
        {"the farther loses", {600, 300}, {false, true}, 1},
        {"both lose: nobody", {600, 300}, {false, false}, -1},
        {"a farther one is not tossed for once a nearer is chosen", {300, 600}, {true}, 0},
        {"beyond 2048 px: nobody, no toss", {2100}, {}, -1},
    };
    for (const RaidSearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScene s(2400, 400);
        CPerson* p = s.AddStill(kKindFireThrower, 100, 200, 1);
        s.StandInLineUp(p, 2);
        SetPhase(p, 0, 0);
        std::vector<CPerson*> enemies;
        for (float d : c.distances) enemies.push_back(s.AddStill(kKindVillager, 100 + d, 200, 2));
        // Tribe 2 has to be the biggest other tribe, or the raid would search a different one.
        s.World().tribeCounts[1] = 1;
        s.World().tribeCounts[2] = 2;
        // The raid draw comes first and must exceed 32700. Only then does the search begin to toss
        // coins, each won above 16384.
        std::vector<DrawTest> draws = {Above(32700)};
        for (bool win : c.tosses) draws.push_back(win ? Above(16384) : AtMost(16384));
        SeedForDraws(draws);
        const uint32_t before = RandomState();

        p->Update();

        // Exactly the raid draw and the tosses were made, and the war cry's draw after a raid.
        EXPECT_EQ(DrawsBetween(before, RandomState()), static_cast<int>(draws.size()) + (c.chosen < 0 ? 0 : 1));
        if (c.chosen < 0) {
            EXPECT_EQ(p->state, kStateLiningUp);
            EXPECT_EQ(p->subState, kSubStateInPlace);
            EXPECT_EQ(p->target, 2);
            // A raid that finds nobody leaves the leader in its place and sets a wait of 30 ticks
            // before it can try again.
            EXPECT_EQ(p->timer, 30);
            EXPECT_EQ(s.World().lineUp[0].flag[2], 1);
        } else {
            EXPECT_EQ(p->state, kStateFighting);
            EXPECT_EQ(p->subState, kSubStateRaiding);
            EXPECT_EQ(p->target, s.SlotOf(enemies[c.chosen]));
            // A leader who sets off frees its place for others, while a failed search must leave
            // the flag alone.
            EXPECT_EQ(s.World().lineUp[0].flag[2], 0);
        }
    }
}

struct RaidedTribeCase {
    // Indexed by tribe number. Entry 0 is for unaligned people, who are not raided.
    int own;
    int counts[5];
    int raided;  // -1: the raid finds nobody
};

// One villager of each other tribe is present, so the slot in target tells which tribe was chosen.
// When the leader's own tribe is the biggest, the smallest other one with members is taken: with
// 9, 4, 5 and 2 that is tribe 4.
TEST(FireThrowerSearch, RaidGoesForTheBiggestOtherTribe) {
    const RaidedTribeCase cases[] = {
        {1, {0, 5, 9, 9, 2}, 2},                            // a tie goes to the lower number
        {1, {0, 5, 3, 8, 8}, 3}, {3, {0, 4, 2, 9, 3}, 2},   // its own is the biggest: the smallest with members
        {1, {0, 9, 4, 5, 2}, 4}, {1, {0, 9, 0, 0, 0}, -1},  // nobody else: it would raid itself, which finds nobody
    };
    for (const RaidedTribeCase& c : cases) {
        SCOPED_TRACE("own tribe " + std::to_string(c.own) + ", raided " + std::to_string(c.raided));
        EmptyScene s;
        CPerson* p = s.AddStill(kKindFireThrower, 500, 400, c.own);
        s.StandInLineUp(p, 0);
        SetPhase(p, 0, 0);
        CPerson* byTribe[5] = {};
        for (int t = 1; t <= 4; ++t)
            if (t != c.own) byTribe[t] = s.AddStill(kKindVillager, 500 + 40 * t, 400, t);
        // These counts, not the people in the scene, decide which tribe is raided. In the last row
        // the other tribes have villagers on the screen but counts of 0, so they are passed over.
        for (int t = 0; t < 5; ++t) s.World().tribeCounts[t] = c.counts[t];
        SeedForDraws({Above(32700), Above(16384)});

        p->Update();
        if (c.raided < 0) {
            EXPECT_EQ(p->timer, 30);
            EXPECT_EQ(p->state, kStateLiningUp);
        } else {
            EXPECT_EQ(p->target, s.SlotOf(byTribe[c.raided]));
        }
    }
}

// Each row blocks one condition while the rest invite a raid: an enemy 20 px away and winning
// draws.
TEST(FireThrowerSearch, RaidNeedsTheDrawTimerCycleAndNormalPlay) {
    struct Gate {
        const char* name;
        int cycle, timer, armageddon;
    };
    const Gate gates[] = {
        {"cycle not 0", 4, 0, 0}, {"timer running", 0, 5, 0}, {"line-up phase", 0, 0, kArmageddonLineUp}};
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.name);
        EmptyScene s;
        s.World().armageddonState = g.armageddon;
        CPerson* p = s.AddStill(kKindFireThrower, 500, 400, 1);
        s.StandInLineUp(p, 0);
        SetPhase(p, g.cycle, 0);
        // One more than the raid step should see, as Update counts it down first. A stored 1
        // therefore arrives as 0 and does not block.
        p->timer = g.timer + 1;
        s.AddStill(kKindVillager, 520, 400, 2);
        s.World().tribeCounts[2] = 1;
        SeedForDraws({Above(32700), Above(16384)});
        p->Update();
        EXPECT_EQ(p->state, kStateLiningUp);
        EXPECT_EQ(p->target, 0);
        // A raid that was tried and failed would have left 30 here, so this shows that none was
        // tried.
        EXPECT_EQ(p->timer, g.timer);
    }
}

struct FightSearchCase {
    const char* name;
    float distance;
    int armageddon;
    bool tossWins;
    int cycle;    // searches run only on cycle 0
    int outcome;  // 1 found, 0 nobody (idle), -1 no search this tick
};

// Normal play needs both a distance within 500 px and a won toss. In the line-up phase of
// Armageddon the fighter at 520 px is found although its toss would be lost, so neither condition
// holds there.
TEST(FireThrowerSearch, FighterLooksWithin500PixelsInNormalPlay) {
    const FightSearchCase cases[] = {
        {"480 px, toss wins", 480, 0, true, 0, 1},
        {"480 px, toss lost", 480, 0, false, 0, 0},
        {"520 px", 520, 0, true, 0, 0},
        {"520 px in Armageddon", 520, kArmageddonLineUp, false, 0, 1},
        {"not a cycle-0 tick", 480, 0, true, 3, -1},
    };
    for (const FightSearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScene s;
        s.World().armageddonState = c.armageddon;
        CPerson* p = s.AddStill(kKindFireThrower, 100, 100, 2, kStateFighting);
        SetPhase(p, c.cycle, 0);
        CPerson* enemy = s.AddStill(kKindVillager, 100 + c.distance, 100, 1);
        s.AddStill(kKindVillager, 110, 100, 0);  // unaligned people are never fought
        SeedForDraws({c.tossWins ? Above(16384) : AtMost(16384)});
        p->Update();
        EXPECT_EQ(p->state, c.outcome == 0 ? kStateIdle : kStateFighting);
        EXPECT_EQ(p->target, c.outcome == 1 ? s.SlotOf(enemy) : -1);
        // Ten ticks of idling follow a search that found nobody. On a tick without a search the
        // timer stays 0 and the fighter keeps its state.
        EXPECT_EQ(p->timer, c.outcome == 0 ? 10 : 0);
        EXPECT_EQ(p->x, 100.0f);  // it does not move on a search tick
    }
}

TEST(FireThrowerSearch, LostTargetEndsThePursuitExceptForARaider) {
    struct Loss {
        const char* name;
        int kind;  // of the target
        std::function<void(CPerson*)> lose;
        bool removed;  // the slot is emptied
    };
    // For the rows that need no change to the person: the Shaman is refused for its kind, and the
    // removed one is taken out below.
    const auto keep = [](CPerson*) {};
    const Loss losses[] = {
        {"dying", kKindVillager, [](CPerson* t) { t->state = kStateDying; }, false},
        {"rising", kKindFireThrower, [](CPerson* t) { t->state = kStateSpiritRising; }, false},
        {"a Shaman", kKindShaman, keep, false},
        {"off the screen", kKindVillager, [](CPerson* t) { t->x = -1; }, false},
        {"gone", kKindVillager, keep, true},
    };
    for (const Loss& l : losses)
        for (int subState : {0, 9}) {
            SCOPED_TRACE(std::string(l.name) + (subState ? ", raider" : ""));
            EmptyScene s;
            CPerson* p = s.AddStill(kKindFireThrower, 100, 100, 2, kStateFighting);
            // The loop's 9 is the value of kSubStateRaiding, which the check on the state below
            // relies on.
            p->subState = subState;
            CPerson* t = s.AddStill(l.kind, 300, 100, 1);
            p->target = s.SlotOf(t);
            l.lose(t);
            if (l.removed) {
                // The table entry has to be cleared along with the delete, or Update would follow
                // a dangling pointer when it looks up its target.
                delete t;
                s.World().people[p->target] = nullptr;
            }
            p->Update();
            EXPECT_EQ(p->target, -1);
            EXPECT_EQ(p->timer, 1);
            // A raider goes on fighting and can search again, while an ordinary fighter drops back
            // to idle. Both forget the target, and neither moves on this tick.
            EXPECT_EQ(p->state, subState == kSubStateRaiding ? kStateFighting : kStateIdle);
            EXPECT_EQ(p->x, 100.0f);
        }
}

// ---- Raids ----

struct RaidCase {
    int waiting;   // fire throwers of the leader's tribe standing in their places
    int recruits;  // how many follow the leader
};

// The rows of 14, 15 and 20 waiting surround the limit of fifteen. Beyond it the later ones keep
// their places, as recruits are taken in slot order.
TEST(FireThrowerRaid, RecruitsAtMostFifteenWaitingFireThrowers) {
    const RaidCase cases[] = {{0, 0}, {13, 13}, {14, 14}, {15, 15}, {20, 15}};
    for (const RaidCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.waiting) + " waiting");
        EmptyScene s;
        CPerson* leader = s.AddStill(kKindFireThrower, 100, 384, 1);
        s.StandInLineUp(leader, 0);
        SetPhase(leader, 0, 0);
        // Waiting people who are not recruited: a villager, another tribe's fire thrower,
        // one still walking to its place, one standing without a place.
        s.StandInLineUp(s.AddStill(kKindVillager, 60, 60, 1), 40);
        s.StandInLineUp(s.AddStill(kKindFireThrower, 60, 80, 3), 40);
        CPerson* walking = s.AddStill(kKindFireThrower, 60, 100, 1, kStateLiningUp);
        // It has claimed place 41 but not arrived, and recruiting asks for the in-place sub-state.
        walking->target = 41;
        CPerson* placeless = s.AddStill(kKindFireThrower, 60, 120, 1);
        placeless->state = kStateLiningUp;
        placeless->subState = kSubStateInPlace;
        // In place by its state and sub-state, but with no place to its name. Using -1 as an index
        // when its flag is freed would write outside the table.
        placeless->target = -1;
        std::vector<CPerson*> waiting;
        for (int i = 0; i < c.waiting; ++i) {
            waiting.push_back(s.AddStill(kKindFireThrower, 80, 150 + 20.0f * i, 1));
            s.StandInLineUp(waiting.back(), 1 + i);
        }
        // Twenty enemies, farthest first, so every search tosses for each of them.
        std::set<int> enemySlots;
        // Only the raid draw is seeded, so the tosses fall as they may. Twenty enemies make it
        // nearly impossible for a search to lose them all, about one chance in a million, and a
        // missing recruit therefore points to the recruiting itself.
        for (int i = 0; i < 20; ++i) enemySlots.insert(s.SlotOf(s.AddStill(kKindVillager, 900 - 20.0f * i, 384, 2)));
        // The extra four are the leader, the villager, the walking one and the placeless one. With
        // 20 waiting this makes 24, more than the 20 of tribe 2, yet tribe 2 is still raided as
        // the only other tribe with a count.
        s.World().tribeCounts[1] = c.waiting + 4;
        s.World().tribeCounts[2] = 20;
        SeedForDraws({Above(32700)});

        leader->Update();

        ASSERT_EQ(leader->state, kStateFighting);
        EXPECT_EQ(leader->subState, kSubStateRaiding);
        EXPECT_EQ(enemySlots.count(leader->target), 1u);
        EXPECT_EQ(s.World().lineUp[0].flag[0], 0);
        int recruited = 0;
        for (int i = 0; i < c.waiting; ++i) {
            const CPerson* q = waiting[i];
            // The people waiting were added in order, so the first fifteen in the table are the
            // ones to go.
            const bool shouldJoin = i < c.recruits;
            EXPECT_EQ(q->state, shouldJoin ? kStateFighting : kStateLiningUp) << "waiting " << i;
            // Each recruit frees its own place, and those left behind keep theirs.
            EXPECT_EQ(s.World().lineUp[0].flag[1 + i], shouldJoin ? 0 : 1) << "waiting " << i;
            if (shouldJoin) {
                EXPECT_EQ(q->subState, kSubStateRaiding);
                EXPECT_EQ(enemySlots.count(q->target), 1u);
            }
            recruited += q->state == kStateFighting;
        }
        EXPECT_EQ(recruited, c.recruits);
        EXPECT_EQ(walking->state, kStateLiningUp);
        EXPECT_EQ(placeless->state, kStateLiningUp);
        EXPECT_EQ(s.World().lineUp[0].flag[40], 1);
        EXPECT_EQ(s.World().lineUp[2].flag[40], 1);
    }
}

TEST(FireThrowerRaid, ARecruitWhoseSearchFindsNobodyStaysInItsPlace) {
    EmptyScene s;
    CPerson* leader = s.AddStill(kKindFireThrower, 100, 384, 2);
    s.StandInLineUp(leader, 0);
    SetPhase(leader, 0, 0);
    CPerson* mate = s.AddStill(kKindFireThrower, 120, 384, 2);
    s.StandInLineUp(mate, 1);
    CPerson* enemy = s.AddStill(kKindVillager, 400, 384, 3);
    s.World().tribeCounts[2] = 2;
    s.World().tribeCounts[3] = 5;
    // There is one enemy, so each search makes one toss. The order of the draws is the raid draw,
    // the leader's search, then the mate's.
    SeedForDraws({Above(32700), Above(16384), AtMost(16384)});  // the leader's toss wins, the mate's loses
    leader->Update();
    EXPECT_EQ(leader->target, s.SlotOf(enemy));
    EXPECT_EQ(mate->state, kStateLiningUp);
    // Still the number of its place. A failed search must not overwrite it, or the mate would lose
    // track of the flag it holds.
    EXPECT_EQ(mate->target, 1);
    EXPECT_EQ(s.World().lineUp[1].flag[1], 1);
}

// The louder cry starts at 14 recruits, one below the recruiting limit, so 13 and 14 are the rows
// that matter. A leader without recruits still gives a cry.
TEST(FireThrowerRaid, WarCryByRecruitCount) {
    const RaidCase cases[] = {{0, 0}, {13, 13}, {14, 14}, {20, 15}};
    for (const RaidCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.recruits) + " recruits");
        EmptyScene s;
        SoundRecorder recorder(s.World());
        CPerson* leader = s.AddStill(kKindFireThrower, 100, 384, 4);
        s.StandInLineUp(leader, 0);
        SetPhase(leader, 0, 0);
        for (int i = 0; i < c.waiting; ++i)
            s.StandInLineUp(s.AddStill(kKindFireThrower, 80, 150 + 20.0f * i, 4), 1 + i);
        for (int i = 0; i < 20; ++i) s.AddStill(kKindVillager, 900 - 20.0f * i, 384, 1);
        s.World().tribeCounts[1] = 20;
        // The leader is counted too. With 20 waiting its own tribe has 21 and is the biggest, but
        // tribe 1 remains the only other one to raid.
        s.World().tribeCounts[4] = c.waiting + 1;
        SeedForDraws({Above(32700)});

        leader->Update();
        const std::vector<int> sounds = recorder.played;
        ASSERT_EQ(sounds.size(), 1u);
        if (c.recruits >= 14)
            EXPECT_EQ(sounds[0], kSoundAttack99);
        else
            EXPECT_TRUE(sounds[0] >= kSoundAttack3A && sounds[0] <= kSoundAttack3C) << sounds[0];
    }
}

// ---- Line-up places ----

TEST(FireThrowerLineUp, ClaimsTheFirstFreePlaceAndArrivesWithoutSnapping) {
    EmptyScene s;
    // With places 0 and 1 taken, the first free one is 2. Nobody stands in them, as the claim
    // looks at the flags only.
    s.World().lineUp[1].flag[0] = 1;
    s.World().lineUp[1].flag[1] = 1;
    CPerson* p = s.AddStill(kKindFireThrower, 300, 300, 2, kStateLiningUp);
    s.World().lineUp[1].x[2] = 300;
    s.World().lineUp[1].y[2] = 340;
    p->Update();
    EXPECT_EQ(p->target, 2);
    EXPECT_EQ(s.World().lineUp[1].flag[2], 1);
    EXPECT_EQ(p->speed, 2.0f);
    int ticks = 1;
    // The bound of 100 ticks turns a person who never arrives into a failed check instead of an
    // endless loop. At 2 px a tick the 40 px take about twenty.
    while (p->subState != 4 && ticks < 100) {
        p->Update();
        ++ticks;
    }
    EXPECT_EQ(p->subState, kSubStateInPlace);
    EXPECT_EQ(p->speed, 0.0f);
    EXPECT_EQ(p->timer, 100);
    const float dx = p->x - 300, dy = p->y - 340;
    // Arrival is judged by the squared distance, so 28 means a little over 5 px.
    EXPECT_LE(dx * dx + dy * dy, 28.0f);
    EXPECT_NE(p->y, 340.0f);  // stopped short, where it was
}

TEST(FireThrowerLineUp, WithoutAPlaceItGoesBackToIdle) {
    for (const int tribe : {0, 3}) {
        SCOPED_TRACE("tribe " + std::to_string(tribe));
        EmptyScene s;
        // Tribe 0 fails for another reason: it has no table, and tribe - 1 would index before the
        // first one.
        for (int& flag : s.World().lineUp[2].flag) flag = 1;  // tribe 3's table is full
        CPerson* p = s.AddStill(kKindFireThrower, 300, 300, tribe, kStateLiningUp);
        p->Update();
        EXPECT_EQ(p->state, kStateIdle);
        EXPECT_EQ(p->subState, 0);
        EXPECT_EQ(p->target, -1);
    }
}

TEST(FireThrowerLineUp, AnAttackerWithin707PixelsRousesItFromItsPlace) {
    // The two distances lie on either side of the 707 px at which a waiting person notices its
    // attacker.
    for (const float distance : {600.0f, 720.0f}) {
        SCOPED_TRACE(distance);
        EmptyScene s;
        CPerson* attacker = s.AddStill(kKindFireThrower, 100, 100, 1, kStateFighting);
        CPerson* waiting = s.AddStill(kKindFireThrower, 100 + distance, 100, 2);
        s.StandInLineUp(waiting, 4);
        attacker->target = s.SlotOf(waiting);
        // A lost throw draw keeps the attacker walking, so the change in the waiting person comes
        // from the approach and not from a throw.
        SeedForDraws({AtMost(30000)});
        attacker->Update();
        const bool roused = distance < 707;
        EXPECT_EQ(waiting->state, roused ? kStateFighting : kStateLiningUp);
        // When roused, the place number 4 is replaced by the attacker's slot, and so the flag has
        // to be freed first, while the number is still known.
        EXPECT_EQ(waiting->target, roused ? s.SlotOf(attacker) : 4);
        EXPECT_EQ(s.World().lineUp[1].flag[4], roused ? 0 : 1);
        EXPECT_EQ(attacker->speed, 2.0f);
    }
}

TEST(FireThrowerLineUp, ARousedGesturerGivesUpItsPlace) {
    // A villager gesturing in its place takes the attacker's person slot as its target;
    // it must not go back afterwards to the line-up slot of that number.
    EmptyScene s;
    CPerson* attacker = s.AddStill(kKindFireThrower, 100, 100, 1, kStateFighting);
    CPerson* gesturer = s.AddStill(kKindVillager, 400, 100, 2);
    s.StandInLineUp(gesturer, 12);
    gesturer->state = kStateGesturing;
    // This sub-state says that the gesturer still holds its line-up place and returns to it later.
    // It has to go back to 0 once target holds a person's slot.
    gesturer->subState = kSubStateKeepsSlot;
    gesturer->timer = 10;
    attacker->target = s.SlotOf(gesturer);
    SeedForDraws({AtMost(30000)});
    attacker->Update();
    // The gesture itself is not cut short; only the sub-state, the target and the place change.
    EXPECT_EQ(gesturer->state, kStateGesturing);
    EXPECT_EQ(gesturer->subState, 0);
    EXPECT_EQ(gesturer->target, s.SlotOf(attacker));
    EXPECT_EQ(s.World().lineUp[1].flag[12], 0);
}

// ---- Idle ----

TEST(FireThrowerIdle, ChoosesLineUpOrFightByTwoDraws) {
    struct IdleCase {
        const char* name;
        std::vector<DrawTest> draws;
        int armageddon;
        int timer;  // as the idle step sees it
        int state;
    };
    const IdleCase cases[] = {
        {"first draw fails", {AtMost(12000)}, 0, 0, kStateIdle},
        {"goes to line up", {Above(12000), Above(16384)}, 0, 0, kStateLiningUp},
        {"goes to fight", {Above(12000), AtMost(16384)}, 0, 0, kStateFighting},
        {"timer running: no draw", {}, 0, 3, kStateIdle},
        {"Armageddon fight: at once", {AtMost(12000)}, kArmageddonFight, 0, kStateFighting},
        {"Armageddon fight: never lines up", {Above(12000), Above(16384)}, kArmageddonFight, 0, kStateFighting},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScene s;
        s.World().armageddonState = c.armageddon;
        CPerson* p = s.AddStill(kKindFireThrower, 300, 300, 1);
        // Set so that the check for speed 0 shows idling stopping the person, even on a tick when
        // the timer keeps it from deciding.
        p->speed = 2;
        p->timer = c.timer == 0 ? 0 : c.timer + 1;
        SeedForDraws(c.draws);
        const uint32_t before = RandomState();
        p->Update();
        // The draws are still made in the Armageddon fight although their results are ignored: one
        // when the first is at most 12000, two when it is higher. A running timer makes none.
        EXPECT_EQ(DrawsBetween(before, RandomState()), static_cast<int>(c.draws.size()));
        EXPECT_EQ(p->state, c.state);
        EXPECT_EQ(p->speed, 0.0f);
        if (c.state != kStateIdle) {
            // Both following states read target in their own way, so it must start empty.
            EXPECT_EQ(p->target, -1);
        }
    }
}

// ---- Wounds, dying and the spirit ----

struct WoundCase {
    int woundsBefore;
    int hurt;  // 1 for a blow, 2 for a blast
    bool dies;
};

// Six wounds are the limit and passing it counts as well: 4 + 1 and 3 + 2 leave it alive with 5,
// while 5 + 1, 4 + 2 and 5 + 2 fell it.
TEST(FireThrowerWounds, TheSixthWoundFellsItWhenTheKnockBackEnds) {
    const WoundCase cases[] = {{4, 1, false}, {5, 1, true}, {3, 2, false}, {4, 2, true}, {5, 2, true}};
    for (const WoundCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.woundsBefore) + " + " + std::to_string(c.hurt));
        EmptyScene s;
        CPerson* p = s.AddStill(kKindFireThrower, 500, 400, 1, kStateFighting);
        // The wounds and the state are set by hand, as a blow or a blast would leave them. Death
        // is decided only when the knock-back ends.
        p->wounds = c.woundsBefore + c.hurt;
        p->state = kStateKnockedBack;
        p->timer = 3;
        for (int tick = 1; tick <= 2; ++tick) {
            p->Update();
            EXPECT_EQ(p->state, kStateKnockedBack);
            EXPECT_FLOAT_EQ(p->y, 400.0f - 10 * tick);  // thrown back against its facing
        }
        // The third tick still moves the person, from 380 to 370, and then ends the knock-back.
        // Only here do the two outcomes part.
        p->Update();
        EXPECT_FLOAT_EQ(p->y, 370.0f);
        EXPECT_EQ(p->target, -1);
        EXPECT_EQ(p->speed, 0.0f);
        if (c.dies) {
            EXPECT_EQ(p->state, kStateDying);
            EXPECT_EQ(p->anim, 0);
            EXPECT_GE(p->timer, 10);
            EXPECT_LE(p->timer, 20);
        } else {
            EXPECT_EQ(p->state, kStateFighting);
        }
    }
}

// A held person goes through no knock-back, so the held state has to check the wounds itself.
TEST(FireThrowerWounds, HeldByArmageddonItFallsBackIntoDying) {
    EmptyScene s;
    CPerson* p = s.AddStill(kKindFireThrower, 500, 400, 1, kStateHeld);
    p->wounds = 6;
    p->Update();
    EXPECT_EQ(p->state, kStateDying);
}

TEST(FireThrowerWounds, DyingThenTheSpiritRisesAndLeaves) {
    EmptyScene s;
    CPerson* p = s.AddStill(kKindFireThrower, 500, 60, 1, kStateDying);
    p->timer = 12;
    int ticks = 0;
    // Bounded like the other waiting loops, so that a person stuck in dying fails the tick count
    // below.
    while (p->state == kStateDying && ticks < 100) {
        p->Update();
        ++ticks;
        EXPECT_LE(p->anim, 3);
    }
    // The timer runs out on the 12th tick, one with toggle 0; the steps fall on ticks 12, 14, 16.
    EXPECT_EQ(ticks, 16);
    ASSERT_EQ(p->state, kStateSpiritRising);
    EXPECT_EQ(p->timer, 200);
    EXPECT_EQ(p->vy, -2.0f);
    // The change to the spirit does not move it; the first rise belongs to the next tick.
    EXPECT_EQ(p->y, 60.0f);

    std::vector<float> rises;
    while (!p->dead && rises.size() < 300) {
        const float before = p->y;
        p->Update();
        // y grows down the screen, so a rise is the old y minus the new one.
        rises.push_back(before - p->y);
    }
    // The end is marked by a flag and the object is not deleted by its own Update, so the test can
    // still read its position.
    EXPECT_EQ(p->dead, 1);
    EXPECT_LT(p->y, -20.0f);
    ASSERT_GE(rises.size(), 2u);
    EXPECT_EQ(rises[0], 2.0f);
    // The spirit may speed up but never slows. From y = 60 it passes -20 well before the 200 ticks
    // of its timer, as even a steady 2 px would take 41.
    for (size_t i = 1; i < rises.size(); ++i) EXPECT_GE(rises[i], rises[i - 1]);
}

// ---- Sprite frames ----

struct FrameCase {
    const char* name;
    int tribe, state;
    float dirX, dirY;
    float speed;
    int toggle;  // as Draw sees it
    int anim;    // before Draw
    int frame;
    // Draw advances the step itself in some states, so drawing changes the person and must happen
    // once a tick.
    int animAfter;
};

TEST(FireThrowerFrames, FrameByStateSectorAndStep) {
    const FrameCase cases[] = {
        {"knocked back, down", 1, kStateKnockedBack, 0, 1, 10, 1, 0, kFrameKnockedBackFirst[0], 1},
        {"knocked back, up and left", 2, kStateKnockedBack, -1, -1, 10, 1, 0, kFrameKnockedBackFirst[1] + 5, 1},
        {"throw tick 1, down", 1, kStateThrowing, 0, 1, 0, 0, 0, kFrameThrowerThrowFirst[0], 1},
        {"throw tick 2, down", 1, kStateThrowing, 0, 1, 0, 0, 1, kFrameThrowerThrowFirst[0] + 1, 2},
        {"throw tick 3, down", 1, kStateThrowing, 0, 1, 0, 0, 2, kFrameThrowerThrowFirst[0] + 1, 3},
        {"throw tick 4, down", 1, kStateThrowing, 0, 1, 0, 0, 3, kFrameThrowerThrowFirst[0] + 2, 4},
        {"throw wraps after 4", 1, kStateThrowing, 0, 1, 0, 0, 4, kFrameThrowerThrowFirst[0], 0},
        {"throw, left", 4, kStateThrowing, -1, 0, 0, 0, 3, kFrameThrowerThrowFirst[3] + 11, 4},
        {"throw, up and right", 2, kStateThrowing, 1, -1, 0, 0, 1, kFrameThrowerThrowFirst[1] + 7, 2},
        {"dying, down and left", 3, kStateDying, -1, 1, 2, 1, 2, kFrameDyingFirst[2] + 21, 2},
        {"dying, down and right", 2, kStateDying, 1, 1, 0, 0, 1, kFrameDyingFirst[1] + 4, 1},
        {"dying, up", 1, kStateDying, 0, -1, 0, 0, 2, kFrameDyingFirst[0] + 14, 2},
        {"spirit", 4, kStateSpiritRising, 1, 0, 0, 0, 1, kFrameSpiritFirst[3], 1},
        {"walking right, steps on toggle 1", 1, kStateFighting, 1, 0, 2, 1, 1, kFrameThrowerWalkFirst[0] + 10, 2},
        {"walking right, holds on toggle 0", 1, kStateFighting, 1, 0, 2, 0, 1, kFrameThrowerWalkFirst[0] + 9, 1},
        {"walking up and left, wraps", 1, kStateFighting, -1, -1, 2, 1, 3, kFrameThrowerWalkFirst[0] + 23, 0},
        {"walking left", 1, kStateLiningUp, -1, 0, 2, 0, 2, kFrameThrowerWalkFirst[0] + 25, 2},
        {"walking up and right", 3, kStateLiningUp, 1, -1, 2, 0, 0, kFrameThrowerWalkFirst[2] + 12, 0},
        {"standing down and left", 2, kStateIdle, -1, 1, 0, 1, 2, kFrameThrowerStandFirst[1] + 7, 2},
        {"standing up, a step past 3 is reset", 2, kStateRecovering, 0, -1, 0, 1, 4, kFrameThrowerStandFirst[1] + 4, 0},
        {"no tribe: base 0", 0, kStateKnockedBack, 1, 0, 10, 0, 0, kFrameVillagerWalkUnaligned + 2, 0},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyScene s;
        CPerson* p = s.AddStill(kKindFireThrower, 200, 200, c.tribe, c.state);
        p->dirX = c.dirX;
        p->dirY = c.dirY;
        Pose(p, c.speed, c.anim, c.toggle);
        int rect[4];
        p->Draw(rect);
        EXPECT_EQ(p->frame, c.frame);
        EXPECT_EQ(p->anim, c.animAfter);
        EXPECT_EQ(rect[0], 195);  // the fixture's 10 x 10 frame, centred
        EXPECT_EQ(rect[3], 205);
    }
}

// ---- Joining a tribe ----

TEST(FireThrowerJoinTribe, BurstOfSparksAndASwirlCarryingTheOldTarget) {
    EmptyScene s;
    SoundRecorder recorder(s.World());
    CPerson* p = s.AddStill(kKindFireThrower, 300, 300, 1, kStateFighting);
    // Nobody has this slot here. The number only has to be passed on to the swirl.
    p->target = 17;
    const uint32_t before = RandomState();
    p->JoinTribe(2);
    EXPECT_EQ(p->tribe, 2);
    EXPECT_EQ(p->state, kStateIdle);
    EXPECT_EQ(p->target, -1);
    EXPECT_GE(p->timer, 10);
    EXPECT_LE(p->timer, 40);
    const auto motes = s.EffectsOfKind(kEffectSwirlMote);
    ASSERT_EQ(motes.size(), 1u);
    // The person's own target is already -1 by now, so joining has to hand over the old value
    // before clearing it.
    EXPECT_EQ(motes[0]->target, 17);
    EXPECT_EQ(motes[0]->param, 2);
    const auto sparks = s.EffectsOfKind(kEffectSpark);
    ASSERT_EQ(sparks.size(), 30u);
    for (const CProjectile* e : sparks) {
        EXPECT_LE(std::fabs(e->x - 300), 15.0f);
        EXPECT_LE(std::fabs(e->vy), 0.5f);
        // A spark's vertical speed is its row offset divided by 30: one that starts 15 px below
        // the centre moves down at 0.5 px a tick. The sparks therefore spread away from the
        // centre.
        EXPECT_NEAR(e->vy, (e->y - 300) / 30, 1e-5);
        EXPECT_EQ(e->param, 2);
    }
    // Draw order: the timer, then for each spark its column and then its row.
    SeedRandom(before);
    // Thrown away: it stands for the timer's draw and moves the sequence on to the first spark.
    RandomInt(30);
    // Kept in two statements so that the column is surely drawn before the row. C++ does not fix
    // the order in which the arguments of one call are evaluated.
    const int a = RandomInt(30) - 15;
    const int b = RandomInt(30) - 15;
    EXPECT_EQ(sparks[0]->x, 300.0f + a);
    EXPECT_EQ(sparks[0]->y, 300.0f + b);
    EXPECT_EQ(recorder.played, std::vector<int>{kSoundConvert});
}
