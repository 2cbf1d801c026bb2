#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/projectile.h"
#include "people/shaman.h"
#include "scene_fixture.h"

namespace {

// Points a person along (fx, fy), normalised.
void Face(CPerson* p, float fx, float fy) {
    const float n = std::sqrt(fx * fx + fy * fy);
    p->dirX = fx / n;
    p->dirY = fy / n;
}

}  // namespace

// ---------------------------------------------------------------- choosing a target

TEST(ShamanChoice, NewShamanStandsIdleWithoutTarget) {
    EmptyScene s;
    CShaman* sh = s.AddShaman(300, 300, 1);
    EXPECT_EQ(sh->kind, kKindShaman);
    EXPECT_EQ(sh->state, kStateIdle);
    EXPECT_EQ(sh->speed, 0.0f);
    EXPECT_EQ(sh->target, -1);
    EXPECT_EQ(sh->timer, 0);
    // Idle, it never moves: even across many ticks of idling and pausing, with nobody to convert.
    for (int i = 0; i < 500; ++i) sh->Update();
    EXPECT_EQ(sh->x, 300.0f);
    EXPECT_EQ(sh->y, 300.0f);
    EXPECT_EQ(sh->target, -1);
}

TEST(ShamanChoice, NearestUnalignedPersonStrictlyInsideTheScreen) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> people;  // x, y, tribe
        int expectedSlot;                        // slot of the choice, or -1 for none
    };
    // The Shaman stands at (500, 400) in slot 0; people take slots 1, 2, ...
    const Case cases[] = {
        {"nearest of three", {{700, 400, 0}, {520, 400, 0}, {500, 200, 0}}, 2},
        {"aligned people are passed over", {{510, 400, 2}, {600, 400, 0}}, 2},
        {"equal distances: lower slot", {{600, 400, 0}, {400, 400, 0}}, 1},
        {"on the left edge", {{0, 400, 0}}, -1},
        {"on the right edge", {{1024, 400, 0}}, -1},
        {"on the top edge", {{500, 0, 0}}, -1},
        {"on the bottom edge", {{500, 768, 0}}, -1},
        {"outside, beyond a corner", {{-30, -20, 0}, {1050, 800, 0}}, -1},
        {"just inside the edge", {{0.5f, 400, 0}, {1050, 400, 0}}, 1},
        {"edge person nearer than inner one", {{1024, 400, 0}, {100, 100, 0}}, 2},
        {"nobody at all", {}, -1},
    };
    for (const Case& c : cases) {
        EmptyScene s;
        CShaman* sh = s.AddShaman(500, 400, 1);
        for (const auto& p : c.people) s.AddPerson(kKindVillager, p[0], p[1], static_cast<int>(p[2]));
        sh->state = kStateChoosingTarget;
        sh->Update();
        if (c.expectedSlot < 0) {
            EXPECT_EQ(sh->state, kStateIdle) << c.name;
            EXPECT_EQ(sh->target, -1) << c.name;
        } else {
            EXPECT_EQ(sh->state, kStateApproaching) << c.name;
            EXPECT_EQ(sh->target, c.expectedSlot) << c.name;
        }
    }
}

TEST(ShamanChoice, ChoosingWithATargetAlreadySetGoesIdle) {
    EmptyScene s;
    CShaman* sh = s.AddShaman(500, 400, 1);
    s.AddPerson(kKindVillager, 520, 400);
    sh->state = kStateChoosingTarget;
    sh->target = 7;
    sh->Update();
    EXPECT_EQ(sh->state, kStateIdle);
    EXPECT_EQ(sh->target, 7);
}

// ---------------------------------------------------------------- rival Shamans

TEST(ShamanRivals, YieldingAndDisplacing) {
    struct Case {
        const char* name;
        float rivalX;        // the rival stands at (rivalX, 400); the person at (500, 400)
        bool chooserYields;  // the chooser stands at (400, 400), 100 px from the person
    };
    const Case cases[] = {
        {"rival nearer keeps it", 450, true},
        {"rival as near keeps it", 600, true},
        {"rival farther loses it", 650, false},
    };
    for (const Case& c : cases) {
        EmptyScene s;
        CShaman* chooser = s.AddShaman(400, 400, 1);
        CShaman* rival = s.AddShaman(c.rivalX, 400, 2);
        const int prey = s.AddPerson(kKindVillager, 500, 400);
        rival->state = kStateApproaching;
        rival->target = prey;
        rival->speed = 2.0f;
        chooser->state = kStateChoosingTarget;
        chooser->Update();
        if (c.chooserYields) {
            EXPECT_EQ(chooser->state, kStateChoosingTarget) << c.name;
            EXPECT_EQ(chooser->target, -1) << c.name;
            EXPECT_EQ(rival->state, kStateApproaching) << c.name;
            EXPECT_EQ(rival->target, prey) << c.name;
        } else {
            EXPECT_EQ(chooser->state, kStateApproaching) << c.name;
            EXPECT_EQ(chooser->target, prey) << c.name;
            EXPECT_EQ(rival->state, kStateChoosingTarget) << c.name;
            EXPECT_EQ(rival->target, -1) << c.name;
        }
    }
}

TEST(ShamanRivals, EveryRivalIsSettledEvenAfterYielding) {
    // A near rival makes the chooser yield; a far rival still loses the person.
    EmptyScene s;
    CShaman* chooser = s.AddShaman(400, 400, 1);
    CShaman* near = s.AddShaman(480, 400, 2);
    CShaman* far = s.AddShaman(800, 400, 3);
    const int prey = s.AddPerson(kKindVillager, 500, 400);
    near->state = far->state = kStateApproaching;
    near->target = far->target = prey;
    chooser->state = kStateChoosingTarget;
    chooser->Update();
    EXPECT_EQ(chooser->target, -1);
    EXPECT_EQ(chooser->state, kStateChoosingTarget);
    EXPECT_EQ(near->target, prey);
    EXPECT_EQ(near->state, kStateApproaching);
    EXPECT_EQ(far->target, -1);
    EXPECT_EQ(far->state, kStateChoosingTarget);
}

TEST(ShamanRivals, OnlyShamansHoldingTheChosenSlotAreRivals) {
    EmptyScene s;
    CShaman* chooser = s.AddShaman(400, 400, 1);
    CShaman* other = s.AddShaman(900, 700, 2);
    const int prey = s.AddPerson(kKindVillager, 500, 400);
    const int elsewhere = s.AddPerson(kKindVillager, 950, 700);
    CPerson* villager = s.Person(s.AddPerson(kKindVillager, 300, 300, 3));
    other->state = kStateApproaching;
    other->target = elsewhere;
    villager->target = prey;  // a villager's target is not a claim
    villager->state = kStateFighting;
    chooser->state = kStateChoosingTarget;
    chooser->Update();
    EXPECT_EQ(chooser->target, prey);
    EXPECT_EQ(other->target, elsewhere);
    EXPECT_EQ(other->state, kStateApproaching);
    EXPECT_EQ(villager->state, kStateFighting);
}

// ---------------------------------------------------------------- approaching and casting

TEST(ShamanApproach, CastsOnlyWithin100PixelsAnd30Degrees) {
    struct Case {
        const char* name;
        float distance;   // the target stands this far straight below the Shaman
        float facingDeg;  // the Shaman's facing, degrees off the line to the target
        int timer;
        bool casts;
        float speed;  // speed after the tick when it does not cast
    };
    const Case cases[] = {
        {"99 px, facing it", 99, 0, 0, true, 0},
        {"99 px, 25 degrees off", 99, 25, 0, true, 0},
        {"99 px, 35 degrees off", 99, 35, 0, false, 0},
        {"99 px, 35 degrees off the other way", 99, -35, 0, false, 0},
        {"101 px, facing it", 101, 0, 0, false, 2.0f},
        {"99 px, facing it, timer running", 99, 0, 5, false, 0},
        {"100 px exactly: stops but cannot cast", 100, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        EmptyScene s;
        CShaman* sh = s.AddShaman(500, 200, 1);
        const int prey = s.AddPerson(kKindVillager, 500, 200 + c.distance);
        const float a = c.facingDeg * 3.14159265f / 180;
        sh->dirX = std::sin(a);
        sh->dirY = std::cos(a);
        sh->state = kStateApproaching;
        sh->target = prey;
        sh->timer = c.timer + 1;  // the base Update lowers it first
        sh->Update();
        if (c.casts) {
            EXPECT_EQ(sh->state, kStateCasting) << c.name;
            EXPECT_EQ(sh->subState, 5) << c.name;
            EXPECT_EQ(sh->timer, 20) << c.name;
            EXPECT_EQ(sh->cycle, 0) << c.name;
            EXPECT_EQ(sh->anim, 0) << c.name;
            EXPECT_EQ(sh->speed, 0.0f) << c.name;
        } else {
            EXPECT_EQ(sh->state, kStateApproaching) << c.name;
            EXPECT_EQ(sh->speed, c.speed) << c.name;
        }
    }
}

TEST(ShamanApproach, TurnsEveryTickWithoutDeadZone) {
    // The Shaman at (500, 300) faces down; the turn is measured clockwise on the screen.
    struct Case {
        const char* name;
        float tx, ty;  // the target's position
        double expectedTurn;
    };
    const Case cases[] = {
        {"target to the right", 900, 300, -0.314159},
        {"target to the left", 100, 300, 0.314159},
        {"target straight ahead: zig-zags", 500, 700, 0.314159},
        {"target straight behind", 500, 100, 0},
    };
    for (const Case& c : cases) {
        EmptyScene s;
        CShaman* sh = s.AddShaman(500, 300, 1);
        sh->target = s.AddPerson(kKindVillager, c.tx, c.ty);
        sh->state = kStateApproaching;
        Face(sh, 0, 1);
        sh->Update();
        const double turned = std::atan2(0 * sh->dirY - 1 * sh->dirX, 0 * sh->dirX + 1 * sh->dirY);
        EXPECT_NEAR(turned, c.expectedTurn, 1e-6) << c.name;
        EXPECT_EQ(sh->speed, 2.0f) << c.name;
    }
}

TEST(ShamanApproach, WalksUpToItsTargetAndCasts) {
    EmptyScene s;
    CShaman* sh = s.AddShaman(100, 100, 1);
    const int prey = s.AddPerson(kKindVillager, 700, 500);
    sh->target = prey;
    sh->state = kStateApproaching;
    Face(sh, -1, -0.2f);  // facing away: it has to turn round first
    int ticks = 0;
    while (sh->state == kStateApproaching && ticks < 1000) {
        sh->Update();
        ++ticks;
    }
    ASSERT_EQ(sh->state, kStateCasting) << "never cast";
    const float dx = 700 - sh->x, dy = 500 - sh->y;
    EXPECT_LT(dx * dx + dy * dy, 10000.0f);
    EXPECT_GT(dx * dx + dy * dy, 90.0f * 90.0f);  // it stopped as soon as it came within range
    EXPECT_FALSE(std::isnan(sh->dirX) || std::isnan(sh->dirY));
}

TEST(ShamanApproach, LostOrConvertedTargetSendsItIdle) {
    struct Case {
        const char* name;
        int target;  // -2 = the prey's own slot
        bool deletePrey;
        int preyTribe;
    };
    const Case cases[] = {
        {"no target", -1, false, 0},          {"target slot emptied", -2, true, 0}, {"target converted", -2, false, 3},
        {"slot out of range", 250, false, 0}, {"negative slot", -7, false, 0},
    };
    for (const Case& c : cases) {
        EmptyScene s;
        CShaman* sh = s.AddShaman(500, 200, 1);
        const int prey = s.AddPerson(kKindVillager, 500, 260);
        if (c.deletePrey) {
            delete s.world->people[prey];
            s.world->people[prey] = nullptr;
        }
        sh->state = kStateApproaching;
        if (!c.deletePrey) s.Person(prey)->tribe = c.preyTribe;
        sh->target = c.target == -2 ? prey : c.target;
        sh->speed = 2.0f;
        sh->Update();
        EXPECT_EQ(sh->state, kStateIdle) << c.name;
        EXPECT_EQ(sh->target, -1) << c.name;
    }
}

TEST(ShamanApproach, StandingOnItsTargetKeepsAFiniteFacing) {
    EmptyScene s;
    CShaman* sh = s.AddShaman(500, 300, 1);
    sh->target = s.AddPerson(kKindVillager, 500, 300);
    sh->state = kStateApproaching;
    for (int i = 0; i < 40; ++i) {
        sh->Update();
        int rect[4];
        sh->Draw(rect);
        ASSERT_TRUE(std::isfinite(sh->dirX) && std::isfinite(sh->dirY)) << i;
        ASSERT_TRUE(std::isfinite(sh->x) && std::isfinite(sh->y)) << i;
        ASSERT_GE(sh->frame, kFrameShamanPauseFirst[0]);
        ASSERT_LT(sh->frame, kFrameShamanPauseFirst[1]);
    }
    EXPECT_NEAR(sh->dirX * sh->dirX + sh->dirY * sh->dirY, 1.0f, 1e-4);
}

TEST(ShamanApproach, NeverLeavesTheScreen) {
    struct Case {
        float x, y, fx, fy;
        float ex, ey;
    };
    const Case cases[] = {{1, 300, -1, 0, 0, 300},
                          {1023, 300, 1, 0, 1024, 300},
                          {500, 1, 0, -1, 500, 0},
                          {500, 767, 0, 1, 500, 768},
                          {1, 1, -0.7071f, -0.7071f, 0, 0}};
    for (const Case& c : cases) {
        EmptyScene s;
        CShaman* sh = s.AddShaman(c.x, c.y, 1);
        sh->state = kStateChoosingTarget;  // nobody to choose: it goes idle after this move
        sh->dirX = c.fx;
        sh->dirY = c.fy;
        sh->speed = 2.0f;
        sh->Update();
        EXPECT_EQ(sh->x, c.ex);
        EXPECT_EQ(sh->y, c.ey);
    }
}

// ---------------------------------------------------------------- the conversion spell

TEST(ShamanSpell, ReleasedTwentyTicksAfterCastingBegan) {
    EmptyScene s;
    CShaman* sh = s.AddShaman(500, 200, 3);
    const int prey = s.AddPerson(kKindVillager, 500, 290);
    Face(sh, 0, 1);
    sh->state = kStateApproaching;
    sh->target = prey;
    sh->Update();
    ASSERT_EQ(sh->state, kStateCasting);

    int rect[4];
    int firstSparkleTick = -1;
    for (int tick = 1; tick <= 20; ++tick) {
        const size_t before = s.EffectsOfKind(kEffectSparkle).size();
        sh->Update();
        if (firstSparkleTick < 0 && s.EffectsOfKind(kEffectSparkle).size() > before) firstSparkleTick = tick;
        if (tick < 20) {
            EXPECT_EQ(sh->state, kStateCasting) << tick;
            EXPECT_TRUE(s.EffectsOfKind(kEffectConvertSpell).empty()) << tick;
        }
        sh->Draw(rect);
    }
    // Sparkles stream over the last eleven ticks, the tick of the release included.
    EXPECT_EQ(firstSparkleTick, 10);
    EXPECT_EQ(s.EffectsOfKind(kEffectSparkle).size(), 110u);

    const auto spells = s.EffectsOfKind(kEffectConvertSpell);
    ASSERT_EQ(spells.size(), 1u);
    const CProjectile* spell = spells[0];
    EXPECT_EQ(spell->x, sh->x);
    EXPECT_EQ(spell->y, sh->y - 5);
    EXPECT_FLOAT_EQ(spell->vx, sh->dirX * 10);
    EXPECT_FLOAT_EQ(spell->vy, sh->dirY * 10);
    EXPECT_EQ(spell->param, 3);
    EXPECT_EQ(spell->target, prey);

    EXPECT_EQ(sh->state, kStateIdle);
    EXPECT_EQ(sh->timer, 30);
    EXPECT_EQ(sh->target, -1);
    EXPECT_EQ(sh->anim, 0);
}

TEST(ShamanSpell, SparklesStreamFromTheHands) {
    EmptyScene s;
    CShaman* sh = s.AddShaman(400, 300, 1);
    sh->state = kStateCasting;
    sh->subState = 5;
    sh->anim = 2;
    sh->timer = 5;
    sh->Update();
    const auto sparkles = s.EffectsOfKind(kEffectSparkle);
    ASSERT_EQ(sparkles.size(), 10u);
    for (const CProjectile* sp : sparkles) {
        EXPECT_EQ(sp->x, 400.0f);
        EXPECT_EQ(sp->y, 285.0f);
        // Whole tenths from -1.5 to 1.5.
        for (const float v : {sp->vx, sp->vy}) {
            const float tenths = v * 10;
            EXPECT_NEAR(tenths, std::round(tenths), 1e-4) << v;
            EXPECT_GE(v, -1.5f);
            EXPECT_LE(v, 1.5f);
        }
        EXPECT_EQ(sp->target, 0);
    }
    EXPECT_EQ(sh->state, kStateCasting);  // the timer is still running
}

TEST(ShamanSpell, NoSpellWhenCastingAnythingElse) {
    // A cast whose subState is not the conversion ends without a spell and without a draw.
    EmptyScene s;
    CShaman* sh = s.AddShaman(400, 300, 1);
    sh->state = kStateCasting;
    sh->subState = 0;
    sh->anim = 0;
    sh->timer = 1;
    const uint32_t before = RandomState();
    sh->Update();
    EXPECT_EQ(DrawsBetween(before, RandomState()), 0);
    EXPECT_TRUE(s.EffectsOfKind(kEffectConvertSpell).empty());
    EXPECT_EQ(sh->state, kStateIdle);
    EXPECT_EQ(sh->timer, 30);
}

TEST(ShamanSpell, ConversionSoundFollowsTheSpell) {
    EmptyScene s;
    SoundRecorder rec(s.World());
    const bool bankPlays = rec.BankPlays();
    CShaman* sh = s.AddShaman(400, 300, 1);
    for (int trial = 0; trial < 40; ++trial) {
        sh->state = kStateCasting;
        sh->subState = 5;
        sh->anim = 0;
        sh->timer = 1;
        rec.played.clear();
        rec.effectsPresent.clear();
        const uint32_t before = RandomState();
        sh->Update();
        // The sound's draw is the only one, taken after the spell was created.
        ASSERT_EQ(DrawsBetween(before, RandomState()), 1);
        SeedRandom(before);
        const int expected = Rand15() > 20000 ? kSoundConvertSpell : kSoundConvert2;
        if (bankPlays) {
            ASSERT_EQ(rec.played, std::vector<int>{expected});
            EXPECT_EQ(rec.effectsPresent[0], s.EffectCount());  // the spell was already there
        }
    }
    if (!bankPlays) GTEST_LOG_(INFO) << "sound bank silent: sound numbers not checked";
}

// ---------------------------------------------------------------- idle and pause

TEST(ShamanIdle, DrawsAndTransitions) {
    EmptyScene s;
    CShaman* sh = s.AddShaman(400, 300, 1);
    // Find seeds that give each pattern of draws.
    auto seedFor = [](auto pred) {
        return FindSeed([&] {
            const int r1 = Rand15();
            const int r2 = Rand15();
            return pred(r1, r2);
        });
    };
    const uint32_t highFirst = seedFor([](int r1, int) { return r1 > 28000; });
    const uint32_t lowThenHigh = seedFor([](int r1, int r2) { return r1 <= 28000 && r2 > 28000; });
    const uint32_t lowLow = seedFor([](int r1, int r2) { return r1 <= 28000 && r2 <= 28000; });

    // High first draw: pause for RandomInt(10) + 10 ticks.
    sh->state = kStateIdle;
    sh->timer = 0;
    sh->speed = 2.0f;
    SeedRandom(highFirst);
    sh->Update();
    EXPECT_EQ(sh->state, kStatePausing);
    EXPECT_GE(sh->timer, 10);
    EXPECT_LE(sh->timer, 20);
    EXPECT_EQ(sh->speed, 0.0f);
    EXPECT_EQ(DrawsBetween(highFirst, RandomState()), 2);

    // Low, then high with the timer at 0: choose.
    sh->state = kStateIdle;
    sh->timer = 0;
    SeedRandom(lowThenHigh);
    sh->Update();
    EXPECT_EQ(sh->state, kStateChoosingTarget);
    EXPECT_EQ(DrawsBetween(lowThenHigh, RandomState()), 2);

    // Low, then high, but the timer still running: stay idle, and no second draw.
    sh->state = kStateIdle;
    sh->timer = 5;
    SeedRandom(lowThenHigh);
    sh->Update();
    EXPECT_EQ(sh->state, kStateIdle);
    EXPECT_EQ(DrawsBetween(lowThenHigh, RandomState()), 1);

    // Low, low: stay idle.
    sh->state = kStateIdle;
    sh->timer = 0;
    SeedRandom(lowLow);
    sh->Update();
    EXPECT_EQ(sh->state, kStateIdle);
    EXPECT_EQ(DrawsBetween(lowLow, RandomState()), 2);

    // Pausing ends when the timer runs out.
    sh->state = kStatePausing;
    sh->timer = 2;
    sh->Update();
    EXPECT_EQ(sh->state, kStatePausing);
    sh->Update();
    EXPECT_EQ(sh->state, kStateChoosingTarget);
}

// ---------------------------------------------------------------- Armageddon

TEST(ShamanArmageddon, StationsOn1024x768) {
    const WorldView view{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1024, 768, 0};
    const float expected[5][4] = {
        {0, 0, 0, 0}, {250, 250, 1, 1}, {774, 220, -1, 1}, {794, 518, -1, -1}, {280, 538, 1, -1}};
    for (int t = 1; t <= 4; ++t) {
        float sx, sy, fx, fy;
        CShaman::Station(view, t, &sx, &sy, &fx, &fy);
        EXPECT_EQ(sx, expected[t][0]) << t;
        EXPECT_EQ(sy, expected[t][1]) << t;
        EXPECT_EQ(fx, expected[t][2]) << t;
        EXPECT_EQ(fy, expected[t][3]) << t;
    }
}

TEST(ShamanArmageddon, WalksToItsStationAndFacesTheMiddle) {
    // Each Shaman starts in its corner facing a random way; within the line-up it
    // reaches its station, stops there and ends up facing the middle within 10 degrees.
    EmptyScene s;
    CShaman* shamans[4];
    for (int t = 1; t <= 4; ++t) {
        float cx, cy;
        TribeCorner(s.World().view, t, &cx, &cy);
        shamans[t - 1] = s.AddShaman(cx, cy, t);
        shamans[t - 1]->state = kStateHeld;  // as StartArmageddon leaves them
        shamans[t - 1]->target = 42;         // left as it was
    }
    s.World().armageddonState = kArmageddonLineUp;
    for (int tick = 0; tick < 400; ++tick)
        for (CShaman* sh : shamans) sh->Update();
    for (int t = 1; t <= 4; ++t) {
        CShaman* sh = shamans[t - 1];
        float sx, sy, fx, fy;
        CShaman::Station(s.World().view, t, &sx, &sy, &fx, &fy);
        const float dx = sx - sh->x, dy = sy - sh->y;
        EXPECT_LE(dx * dx + dy * dy, 20.0f) << t;
        EXPECT_EQ(sh->speed, 0.0f) << t;
        EXPECT_EQ(sh->state, kStateHeld) << t;
        EXPECT_EQ(sh->target, 42) << t;
        EXPECT_GE(sh->timer, 40) << t;
        EXPECT_LE(sh->timer, 70) << t;
        // Settled within 10 degrees, or rocking by one 0.05 turn about the 170 degree mark.
        const double r = HeadingDifference(fx, fy, sh->dirX, sh->dirY);
        EXPECT_TRUE(r <= -170 || r > 167) << t << " r=" << r;
    }
    EXPECT_TRUE(s.EffectsOfKind(kEffectFireball).empty());
    EXPECT_TRUE(s.EffectsOfKind(kEffectLightning).empty());
}

TEST(ShamanArmageddon, StationTurningRules) {
    // Tribe 1: station (250, 250), facing (1, 1) there (heading 45). On the way the
    // Shaman stands 150 px above its station. Turns are measured clockwise on the screen.
    struct Case {
        bool atStation;
        double facingDeg;
        double expectedTurn;
        float expectedSpeed;
    };
    const Case cases[] = {
        // On the way: r = heading - 180. No turn for r <= -165, a weaving turn for r >= 165.
        {false, 0, 0, 2.0f},         // r = -180
        {false, 10, 0, 2.0f},        // r = -170
        {false, 20, 0.15, 2.0f},     // r = -160
        {false, 90, 0.15, 2.0f},     // r = -90
        {false, 170, 0.15, 2.0f},    // r = -10
        {false, -170, -0.15, 2.0f},  // r = 10
        {false, -90, -0.15, 2.0f},   // r = 90
        {false, -20, -0.15, 2.0f},   // r = 160
        {false, -10, 0.15, 2.0f},    // r = 170: weaves on
        // At the station: r' = heading + 135. No turn for r' <= -170.
        {true, 45, 0, 0.0f},       // r' = -180
        {true, 50, 0, 0.0f},       // r' = -175
        {true, 60, 0.05, 0.0f},    // r' = -165
        {true, 30, -0.05, 0.0f},   // r' = 165
        {true, 40, 0.05, 0.0f},    // r' = 175: weaves
        {true, -90, -0.05, 0.0f},  // r' = 45
    };
    for (const Case& c : cases) {
        EmptyScene s;
        CShaman* sh = s.AddShaman(250, c.atStation ? 252 : 100, 1);  // 2 px off still counts
        s.World().armageddonState = kArmageddonLineUp;
        const double h = c.facingDeg * 3.14159265358979 / 180;
        sh->dirX = static_cast<float>(std::sin(h));
        sh->dirY = static_cast<float>(std::cos(h));
        sh->speed = 0;  // so this tick's move leaves the offset as set
        const float ox = sh->dirX, oy = sh->dirY;
        sh->Update();
        const double turned = std::atan2(ox * sh->dirY - oy * sh->dirX, ox * sh->dirX + oy * sh->dirY);
        EXPECT_NEAR(turned, c.expectedTurn, 1e-5) << c.atStation << " " << c.facingDeg;
        EXPECT_EQ(sh->speed, c.expectedSpeed) << c.atStation << " " << c.facingDeg;
    }
}

TEST(ShamanArmageddon, FightPosesTimerAndCasts) {
    EmptyScene s;
    float sx, sy, fx, fy;
    CShaman::Station(s.World().view, 1, &sx, &sy, &fx, &fy);
    CShaman* sh = s.AddShaman(sx, sy, 1);
    s.AddShaman(774, 220, 2);  // the one rival
    Face(sh, fx, fy);
    s.World().armageddonState = kArmageddonFight;
    sh->timer = 40;
    int rect[4];
    int casts = 0, lastCastTick = -1;
    std::vector<int> waits;
    for (int tick = 1; tick <= 600; ++tick) {
        const int timerAfterBase = sh->timer > 0 ? sh->timer - 1 : 0;
        const size_t before = s.EffectsOfKind(kEffectFireball).size() + s.EffectsOfKind(kEffectLightning).size();
        sh->Update();
        EXPECT_EQ(sh->state, timerAfterBase >= 20 ? kStateIdle : kStateCasting) << tick;
        EXPECT_EQ(sh->speed, 0.0f);
        const size_t after = s.EffectsOfKind(kEffectFireball).size() + s.EffectsOfKind(kEffectLightning).size();
        if (timerAfterBase == 0) {
            EXPECT_EQ(after, before + 1) << tick;
            EXPECT_GE(sh->timer, 40);
            EXPECT_LE(sh->timer, 70);
            if (lastCastTick >= 0) waits.push_back(tick - lastCastTick);
            lastCastTick = tick;
            ++casts;
        } else {
            EXPECT_EQ(after, before) << tick;
        }
        sh->Draw(rect);
        // Keep the pool from filling: the duel spells are all we count.
        for (CProjectile*& e : s.World().effects)
            if (e && e->kind == kEffectSparkle) {
                delete e;
                e = nullptr;
            }
    }
    EXPECT_GE(casts, 8);
    for (int w : waits) {
        EXPECT_GE(w, 40);
        EXPECT_LE(w, 70);
    }
}

TEST(ShamanArmageddon, DuelSpellValues) {
    // The victim stands 300 px right and 150 px below. Lightning and fireball are told
    // apart by the k draw; the seeds are found by replaying the duel's draws. The offset
    // is scaled by 1/30 in single precision, so a fireball covers it in thirty ticks:
    // 300 px gives 10.0000005 per tick, not the 9.99999 of a shortened 0.0333333.
    const float thirtieth = 1.0f / 30.0f;
    struct Draws {
        int timer, k, c, e;
    };
    auto nextDraws = [] {
        Draws d{};
        d.timer = RandomInt(30);
        d.k = RandomInt(10);  // one other Shaman: no choice draw
        d.c = RandomInt(6);
        d.e = RandomInt(6);
        return d;
    };
    auto drawsFor = [&](uint32_t seed) {
        SeedRandom(seed);
        return nextDraws();
    };
    const uint32_t lightningSeed = FindSeed([&] {
        const Draws d = nextDraws();
        return d.k <= 2 && d.c != d.e;
    });
    const uint32_t fireballSeed = FindSeed([&] { return nextDraws().k > 2; });
    ASSERT_NE(lightningSeed, 0u);
    ASSERT_NE(fireballSeed, 0u);

    for (const uint32_t seed : {lightningSeed, fireballSeed}) {
        EmptyScene s;
        SoundRecorder rec(s.World());
        const bool bankPlays = rec.BankPlays();
        float sx, sy, fx, fy;
        CShaman::Station(s.World().view, 1, &sx, &sy, &fx, &fy);
        CShaman* sh = s.AddShaman(sx, sy, 1);
        const int victim = 1;
        s.AddShaman(sx + 300, sy + 150, 2);
        Face(sh, fx, fy);
        s.World().armageddonState = kArmageddonFight;
        sh->timer = 1;
        sh->anim = 0;
        SeedRandom(seed);
        sh->Update();
        const Draws d = drawsFor(seed);
        EXPECT_EQ(sh->timer, d.timer + 40);
        EXPECT_EQ(sh->state, kStateCasting);
        EXPECT_EQ(sh->anim, 0);
        const float dx = 300, dy = 150;
        if (seed == lightningSeed) {
            const auto bolts = s.EffectsOfKind(kEffectLightning);
            ASSERT_EQ(bolts.size(), 1u);
            EXPECT_TRUE(s.EffectsOfKind(kEffectFireball).empty());
            EXPECT_EQ(bolts[0]->x, sx);
            EXPECT_EQ(bolts[0]->y, sy - 10);
            EXPECT_EQ(bolts[0]->vx, dx * thirtieth + d.e - 3);
            EXPECT_EQ(bolts[0]->vy, dy * thirtieth + d.c - 3);
            EXPECT_EQ(bolts[0]->param, 1);
            EXPECT_EQ(bolts[0]->target, victim);
            if (bankPlays) {
                EXPECT_EQ(rec.played, std::vector<int>{kSoundLightning});
                EXPECT_EQ(rec.effectsPresent, std::vector<int>{0});  // played before the bolt
            }
        } else {
            const auto balls = s.EffectsOfKind(kEffectFireball);
            ASSERT_EQ(balls.size(), 1u);
            EXPECT_TRUE(s.EffectsOfKind(kEffectLightning).empty());
            EXPECT_EQ(balls[0]->x, sx);
            EXPECT_EQ(balls[0]->y, sy);
            EXPECT_EQ(balls[0]->vx, dx * thirtieth);
            EXPECT_EQ(balls[0]->vy, dy * thirtieth);
            EXPECT_EQ(balls[0]->param, 1);
            EXPECT_EQ(balls[0]->target, victim);
            if (bankPlays) {
                EXPECT_EQ(rec.played, std::vector<int>{kSoundFireCast});
                EXPECT_EQ(rec.effectsPresent, std::vector<int>{0});  // played before the fireball
            }
        }
    }
}

TEST(ShamanArmageddon, VictimChoiceFavoursLaterSlots) {
    // Shamans in slots 0 (the caster), 1, 2, 3: slot 1 is taken first, then slots 2
    // and 3 each replace the choice when their draw is above 16384.
    struct Case {
        bool replace2, replace3;
        int expectedVictim;
    };
    const Case cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 3}, {true, true, 3}};
    for (const Case& c : cases) {
        uint32_t seed = 0;
        for (uint32_t sd = 1; sd < 100000; ++sd) {
            SeedRandom(sd);
            RandomInt(30);
            const bool r2 = Rand15() > 16384;
            const bool r3 = Rand15() > 16384;
            if (r2 == c.replace2 && r3 == c.replace3) {
                seed = sd;
                break;
            }
        }
        ASSERT_NE(seed, 0u);
        EmptyScene s;
        float sx, sy, fx, fy;
        CShaman::Station(s.World().view, 1, &sx, &sy, &fx, &fy);
        CShaman* sh = s.AddShaman(sx, sy, 1);
        s.AddShaman(774, 220, 2);
        s.AddShaman(794, 518, 3);
        s.AddShaman(280, 538, 4);
        s.AddPerson(kKindVillager, 500, 400, 2);  // not a Shaman: never a victim, takes no draw
        s.World().armageddonState = kArmageddonFight;
        sh->timer = 1;
        SeedRandom(seed);
        sh->Update();
        int victim = -1;
        for (const CProjectile* e : s.World().effects)
            if (e && (e->kind == kEffectFireball || e->kind == kEffectLightning)) victim = e->target;
        EXPECT_EQ(victim, c.expectedVictim) << c.replace2 << c.replace3;
    }
}

TEST(ShamanArmageddon, AloneInTheFightCastsNothing) {
    EmptyScene s;
    CShaman* sh = s.AddShaman(250, 250, 1);
    s.AddPerson(kKindVillager, 500, 400, 2);
    s.World().armageddonState = kArmageddonFight;
    sh->timer = 1;
    const uint32_t before = RandomState();
    sh->Update();
    EXPECT_EQ(DrawsBetween(before, RandomState()), 1);  // the timer only
    EXPECT_GE(sh->timer, 40);
    EXPECT_TRUE(s.EffectsOfKind(kEffectFireball).empty());
    EXPECT_TRUE(s.EffectsOfKind(kEffectLightning).empty());
}

TEST(ShamanArmageddon, LeftCastingItStillReleasesAConversionAfterwards) {
    // From Armageddon state 3 on, normal play resumes from the state it was left in.
    EmptyScene s;
    CShaman* sh = s.AddShaman(250, 250, 1);
    sh->state = kStateCasting;
    sh->subState = 5;
    sh->anim = 0;
    sh->timer = 1;
    s.World().armageddonState = kArmageddonFinale;
    sh->Update();
    EXPECT_EQ(s.EffectsOfKind(kEffectConvertSpell).size(), 1u);
    EXPECT_EQ(sh->state, kStateIdle);
}

// ---------------------------------------------------------------- frames

TEST(ShamanFrames, FrameForStateSectorAndStep) {
    struct Case {
        int tribe, state;
        float speed;
        double headingDeg;
        int anim, cycle, toggle;
        int expectedFrame, expectedAnim;
    };
    const Case cases[] = {
        // Still: state 1, or speed exactly 0 in states 0 and 3.
        {1, kStateIdle, 0, 0, 3, 0, 1, kFrameShamanPauseFirst[0], 3},
        {2, kStateIdle, 2, 90, 0, 0, 1, kFrameShamanPauseFirst[1] + 4,
         1},  // still frame, though a set speed steps anim
        {3, kStateApproaching, 0, 180, 2, 0, 1, kFrameShamanPauseFirst[2] + 8, 2},
        {4, kStateChoosingTarget, 0, -135, 1, 0, 1, kFrameShamanPauseFirst[3] + 10, 1},
        // Walk: advances on toggle 1, wraps after 3; sectors 5-7 run backwards.
        {1, kStateApproaching, 2, 0, 0, 0, 1, kFrameShamanWalkFirst[0] + 1, 1},
        {1, kStateApproaching, 2, 0, 1, 0, 0, kFrameShamanWalkFirst[0] + 1, 1},
        {1, kStateApproaching, 2, 0, 3, 0, 1, kFrameShamanWalkFirst[0], 0},
        {1, kStateChoosingTarget, 2, 45, 2, 0, 1, kFrameShamanWalkFirst[0] + 7, 3},
        {2, kStateApproaching, 2, 135, 1, 0, 0, kFrameShamanWalkFirst[1] + 13, 1},
        {2, kStateApproaching, 2, -135, 0, 0, 0, kFrameShamanWalkFirst[1] + 23, 0},
        {2, kStateApproaching, 2, -135, 2, 0, 1, kFrameShamanWalkFirst[1] + 20, 3},
        {3, kStateApproaching, 2, -90, 1, 0, 0, kFrameShamanWalkFirst[2] + 26, 1},
        {4, kStateApproaching, 2, -45, 3, 0, 0, kFrameShamanWalkFirst[3] + 28, 3},
        // Pause: 1 while cycle < 5, else 0.
        {1, kStatePausing, 0, 0, 3, 4, 0, kFrameShamanPauseFirst[0] + 1, 1},
        {1, kStatePausing, 0, 0, 3, 5, 0, kFrameShamanPauseFirst[0], 0},
        {4, kStatePausing, 0, -45, 0, 2, 0, kFrameShamanPauseFirst[3] + 15, 1},
        // Cast: steps on cycles 4 and 9 up to 2; sector 3 shows 57-59, sector 0 48-50.
        {1, kStateCasting, 0, 135, 0, 3, 0, kFrameShamanCastFirst[0] + 9, 0},
        {1, kStateCasting, 0, 135, 0, 4, 0, kFrameShamanCastFirst[0] + 10, 1},
        {1, kStateCasting, 0, 135, 1, 9, 0, kFrameShamanCastFirst[0] + 11, 2},
        {1, kStateCasting, 0, 135, 2, 9, 0, kFrameShamanCastFirst[0] + 11, 2},
        {2, kStateCasting, 0, 0, 1, 9, 0, kFrameShamanCastFirst[1] + 2, 2},
        {3, kStateCasting, 0, -90, 2, 0, 0, kFrameShamanCastFirst[2] + 18, 2},
        {4, kStateCasting, 0, -45, 0, 4, 0, kFrameShamanCastFirst[3] + 22, 1},
        // Casting takes precedence over moving; a tribe outside 1-4 uses base 0.
        {1, kStateCasting, 2, 180, 0, 0, 1, kFrameShamanCastFirst[0] + 12, 0},
        {0, kStateIdle, 0, 90, 0, 0, 0, kFrameVillagerWalkUnaligned + 4, 0},
    };
    for (const Case& c : cases) {
        EmptyScene s;
        CShaman* sh = s.AddShaman(400, 300, c.tribe);
        const double h = c.headingDeg * 3.14159 / 180;
        sh->dirX = static_cast<float>(std::sin(h));
        sh->dirY = static_cast<float>(std::cos(h));
        sh->state = c.state;
        sh->cycle = c.cycle;
        Pose(sh, c.speed, c.anim, c.toggle);
        int rect[4];
        sh->Draw(rect);
        EXPECT_EQ(sh->frame, c.expectedFrame)
            << "tribe " << c.tribe << " state " << c.state << " heading " << c.headingDeg << " anim " << c.anim;
        EXPECT_EQ(sh->anim, c.expectedAnim) << "tribe " << c.tribe << " state " << c.state;
        // The base Draw centres the 10 x 10 fixture frame on the position.
        EXPECT_EQ(rect[0], 395);
        EXPECT_EQ(rect[1], 295);
    }
}
