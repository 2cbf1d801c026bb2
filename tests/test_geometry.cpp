/*
 * Pins the numeric behaviour of the random generator and the direction helpers, down to exact
 * floats and sector edges. The generator's state is shared, so a test seeds it before drawing.
 * Headings are in degrees, with 0 straight down the screen and 90 toward +x, and DirectionSector
 * sorts them into eight sectors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"
#include "world/geometry.h"

TEST(Random, SequenceAfterSeedingWithOne) {
    SeedRandom(1);
    // The first three values that the Windows C runtime's rand() gives after srand(1).
    EXPECT_EQ(Rand15(), 41);
    EXPECT_EQ(Rand15(), 18467);
    EXPECT_EQ(Rand15(), 6334);
}

TEST(Random, ScalingAtTheExtremes) {
    struct Case {
        int draw;
        int n;
        int expectInt;
        float expectFloatMinus15;  // RandomFloat(30) - 15 for n = 30
    };
    // Draws run from 0 to 32767 and the top of the range is included: 32767 makes RandomInt(4)
    // return 4, while 32766 scales to just under 4 and is cut to 3. Callers must allow for n
    // itself.
    const Case cases[] = {{32767, 4, 4, 15.0f}, {32766, 4, 3, 0}, {0, 4, 0, -15.0f}};
    for (const Case& c : cases) {
        SeedSoThatDraw(1, c.draw);
        EXPECT_EQ(RandomInt(c.n), c.expectInt) << c.draw;
        if (c.draw != 32766) {
            // RandomInt used up the chosen draw, so it has to be set up again.
            SeedSoThatDraw(1, c.draw);
            EXPECT_EQ(RandomFloat(30) - 15, c.expectFloatMinus15) << c.draw;
        }
    }
    SeedRandom(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomInt(0), 0);
}

TEST(Geometry, RotateVector) {
    float x = 3, y = -2;
    RotateVector(x, y, 0);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, -2);
    x = 1, y = 0;
    RotateVector(x, y, 1.5707963f);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);  // clockwise on a y-down screen
}

TEST(Geometry, RotateVectorRoundsCosAndSinOnce) {
    // Angles where single-precision cosf/sinf miss the correctly rounded value by one
    // unit: turning (1, 0) must give exactly cos and sin of the angle rounded to float.
    struct Case {
        float a;
        float cosA, sinA;
    };
    const Case cases[] = {
        {0.0862f, 0x1.fe1958p-1f, 0x1.60a35ap-4f},
        {0.1049f, 0x1.fd2f8p-1f, 0x1.ace2p-4f},
        {0.2564f, 0x1.ef4326p-1f, 0x1.03afbp-2f},
        {0.2787f, 0x1.ec3e7p-1f, 0x1.19b566p-2f},
    };
    for (const Case& c : cases) {
        float x = 1, y = 0;
        RotateVector(x, y, c.a);
        // Compared exactly, because EXPECT_FLOAT_EQ accepts a few units in the last place and
        // would miss a one-unit error.
        EXPECT_EQ(x, c.cosA) << c.a;
        EXPECT_EQ(y, c.sinA) << c.a;
    }
}

TEST(Geometry, HeadingDegrees) {
    struct Case {
        float x, y;
        double heading;
        double tolerance;
    };
    const Case cases[] = {
        {0, 1, 0, 1e-9},          {1, 0, 90.00008, 1e-4}, {0, -1, 180, 1e-9}, {-1, -1, -134.99996, 1e-4},
        {-1, 0, -90.00008, 1e-4}, {0, 0, 0, 0},  // zero vector: 0, never NaN
    };
    for (const Case& c : cases) EXPECT_NEAR(HeadingDegrees(c.x, c.y), c.heading, c.tolerance) << c.x << "," << c.y;
}

TEST(Geometry, HeadingDifference) {
    EXPECT_NEAR(HeadingDifference(1, 1, 1, 1), -180, 1e-9);
    EXPECT_NEAR(HeadingDifference(1, 1, -1, -1), 0, 1e-9);
    // A facing straight across the screen (dirY exactly 0) agrees with one a hair off it.
    auto sameAngle = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)) < 1e-3; };
    EXPECT_TRUE(sameAngle(HeadingDifference(1, 0, 1, 0), -180));
    EXPECT_TRUE(sameAngle(HeadingDifference(1, 0, 1, 1e-6f), HeadingDifference(1, 0, 1, 0)));
    EXPECT_TRUE(sameAngle(HeadingDifference(1, 1, -1, 0), HeadingDifference(1, 1, -1, 1e-6f)));
    // A negative zero must not shift the result by a whole turn, so the plain values are compared
    // here, not the angles modulo 360.
    EXPECT_NEAR(HeadingDifference(1, 1, -1, -0.0f), HeadingDifference(1, 1, -1, 0), 1e-9);
    // A zero offset (standing on the goal) gives a finite result.
    EXPECT_TRUE(std::isfinite(HeadingDifference(0, 0, 0.6f, 0.8f)));
    EXPECT_TRUE(std::isfinite(HeadingDifference(0, 0, 0, 0)));
}

TEST(Geometry, DirectionSectorBounds) {
    struct Case {
        double h;
        int sector;
    };
    // Each sector is 45 degrees wide and includes its upper edge: 22.5 is still sector 0 and 22.6
    // is sector 1. Sector 4 straddles the wrap, from just above 157.5 through 180 to -157.5.
    const Case cases[] = {{22.5, 0},  {22.6, 1},  {0, 0},      {67.5, 1},   {90, 2},  {112.6, 3},
                          {180, 4},   {-180, 4},  {-157.5, 4}, {-157.4, 5}, {-90, 6}, {-67.5, 6},
                          {-67.4, 7}, {-22.5, 7}, {-22.4, 0},  {157.6, 4}};
    for (const Case& c : cases) EXPECT_EQ(DirectionSector(c.h), c.sector) << c.h;
}
