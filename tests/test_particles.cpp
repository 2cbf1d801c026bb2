// Motes, sparkles and sparks: their frame runs, drift and lifetimes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/conversion.h"
#include "scene_fixture.h"

TEST(EffectFrameRuns, SwirlMoteShowsSixFramesAndShedsTwelveSparks) {
    EmptyScene f;
    CProjectile* mote = f.AddEffect(kEffectSwirlMote, 300, 300, 3, 0, 0, 0);
    // FrameRun takes the mote to its end, so the sparks counted next are those shed over its whole
    // life.
    EXPECT_EQ(FrameRun(mote), (std::vector<int>{345, 346, 347, 348, 349, 350}));
    EXPECT_EQ(CountKind(f, kEffectSpark), 12);
    for (CProjectile* e : f.world->effects)
        if (e && e->kind == kEffectSpark) {
            // Param 1 picks the spark run that starts at frame 819.
            EXPECT_EQ(e->param, 1);
        }
    // Seven updates turned the velocity by 0.05 each, keeping its speed.
    EXPECT_NEAR(std::hypot(mote->vx, mote->vy), 3.0f, 1e-4f);
    // 7 * 0.05 = 0.35, from a start at angle 0. Only six frames are shown, so the update that
    // shows none turns the velocity as well.
    EXPECT_NEAR(std::atan2(mote->vy, mote->vx), 0.35f, 1e-4f);
}

TEST(EffectFrameRuns, SparkleRunsByColourVariant) {
    struct Case {
        int variant;
        int first;
    };
    const Case cases[] = {{0, kFrameSparkleFirst[0]},
                          {1, kFrameSparkleFirst[1]},
                          {2, kFrameSparkleFirst[2]},
                          {3, kFrameSparkleFirst[3]},
                          {4, kFrameSparkleFirst[3]}};
    for (const Case& c : cases) {
        EmptyScene f;
        CProjectile* e = f.AddEffect(kEffectSparkle, 300, 300, 0, 0, 7, 0);
        e->param = c.variant;
        e->age = -100;  // long enough to reach the last colour step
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
    // The step from age 0 to 1 lies between draws 3275 and 3276, and the top draw gives age 10.
    for (const AgeCase& c : {AgeCase{32767, 10}, AgeCase{3276, 1}, AgeCase{3275, 0}}) {
        EmptyScene f;
        SeedSoThatDraw(1, c.draw);
        EXPECT_EQ(f.AddEffect(kEffectSparkle, 300, 300, 0, 0, 3, 0)->age, c.age) << c.draw;
    }
    struct SpinCase {
        int side, size;
        float spin;
    };
    // A side draw of 16385 makes the spin negative, 16384 leaves it positive. The size is 0.2 at
    // draw 0 and already the full 1.2 at 16384.
    const SpinCase spins[] = {{16385, 0, -0.2f}, {16385, 16384, -1.2f}, {16384, 0, 0.2f}, {0, 32767, 1.2f}};
    for (const SpinCase& c : spins) {
        EmptyScene f;
        // One seed has to give both values in a row, so the search can fail; the assertion then
        // stops the test before a wrong seed is used.
        ASSERT_TRUE(SeedSoThatDraws(2, c.side, c.size));
        const auto* s = static_cast<const CSparkle*>(f.AddEffect(kEffectSparkle, 300, 300, 0, 0, 3, 0));
        EXPECT_FLOAT_EQ(s->spin, c.spin) << c.side << ", " << c.size;
    }
    struct VariantCase {
        int draw, variant;
    };
    // The param passed in is 3 and no case expects 3, so a variant that was not drawn would show.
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
    // Ages count up, so starting at the top age of 10 gives the shortest life.
    EXPECT_EQ(FrameRun(e).size(), 6u);
}

TEST(EffectFrameRuns, SparkRunsByColourAndDriftsUpLeft) {
    struct Case {
        int param;
        int first;
    };
    const Case cases[] = {{1, kFrameSparkFirst[0]}, {2, kFrameSparkFirst[1]}, {3, kFrameSparkFirst[2]},
                          {4, kFrameSparkFirst[3]}, {7, kFrameSparkFirst[3]}, {0, kFrameSparkFirst[3]}};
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
        int ageDraw;  // Rand15 for RandomInt(7)
        int age;
        size_t draws;
    };
    // A year of starting age costs one draw, so to speak: 15 draws at age 0, 15 - 7 = 8 at age 7.
    const Case cases[] = {{0, 0, 15}, {32767, 7, 8}};
    for (const Case& c : cases) {
        EmptyScene f;
        SeedSoThatDraw(1, c.ageDraw);
        CProjectile* e = f.AddEffect(kEffectSpark, 300, 300, 0, 0, 1, 0);
        ASSERT_EQ(e->age, c.age);
        EXPECT_EQ(FrameRun(e).size(), c.draws);
    }
}
