// The Armageddon swirl and glow puff.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scene_fixture.h"

TEST(EffectFrameRuns, SwirlAndPuffRunsByStartingStep) {
    struct Case {
        int kind;
        int stepDraw;  // Rand15 for the starting step
        std::vector<int> frames;
    };
    const Case cases[] = {
        {kEffectArmageddonSwirl, 0,
         Repeat({{kFrameGlowFirst, 19},
                 {kFrameGlowFirst + 1, 20},
                 {kFrameGlowFirst + 2, 20},
                 {kFrameGlowFirst + 3, 20},
                 {kFrameGlowFirst + 4, 20},
                 {kFrameGlowFirst + 5, 1}})},
        {kEffectArmageddonSwirl, 32767,
         Repeat({{kFrameGlowFirst, 9},
                 {kFrameGlowFirst + 1, 20},
                 {kFrameGlowFirst + 2, 20},
                 {kFrameGlowFirst + 3, 20},
                 {kFrameGlowFirst + 4, 20},
                 {kFrameGlowFirst + 5, 1}})},
        {kEffectGlowPuff, 32767, {347, 347, 348, 348, 349, 349, 350}},
        {kEffectGlowPuff,
         0,
         {kFrameGlowFirst, kFrameGlowFirst + 1, kFrameGlowFirst + 1, kFrameGlowFirst + 2, kFrameGlowFirst + 2,
          kFrameGlowFirst + 3, kFrameGlowFirst + 3, kFrameGlowFirst + 4, kFrameGlowFirst + 4, kFrameGlowFirst + 5}},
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
        float offset, v;  // position relative to the centre line, and speed, before the move
        float vAfter;
    };
    const Case cases[] = {
        {0, 0, 0},                      // lands on the line: unchanged
        {-2, 2, 2},                     // lands on the line after moving
        {88, 0, -2},                    // beyond the centre: pulled back
        {88, -15, -15},                 // already at the cap
        {88, -14, -16},                 // one more pull goes past the cap
        {88, -20, -20}, {-212, 3, 5},   // before the centre: pulled forward
        {-212, 15, 15}, {3, -15, -13},  // passes the centre going back: braked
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
