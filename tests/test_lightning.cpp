// Lightning: the pixel line and the bolts.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "effects/lightning.h"
#include "scene_fixture.h"

namespace {
using PointSet = std::set<std::pair<int, int>>;

// Black counts as unpainted, so callers fill the surface with 0 first and paint with a non-zero
// colour.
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
    // The walk takes max(|dx|, |dy|) steps; each step paints the rounded point and its right
    // neighbour, and the end point is not visited. From (1, 1) to (3, 7) there are 6 steps of 1/3
    // in x: 1, 1.33, 1.67, 2, 2.33, 2.67, so the columns are 1, 1, 2, 2, 2, 3 on rows 1 to 6.
    // Equal ends give no steps and no paint.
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
    // A pixel's colour encodes its own position, so a restored pixel shows which background point
    // it was read from. The blue of 7 keeps the colours non-zero for PaintedPoints.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) f.background.SetPixel(x, y, MakeColour(x + 1, y + 1, 7));
    f.screen.Fill(0);
    // The points (0, 0), (1, 0) and (2, 1) are restored in that order, so pixel (1, 0), first
    // filled as the neighbour of (0, 0), ends with its own colour.
    f.world->RestorePixelLine(0, 0, 3, 1);
    EXPECT_EQ(f.screen.GetPixel(0, 0), MakeColour(1, 1, 7));
    EXPECT_EQ(f.screen.GetPixel(1, 0), MakeColour(2, 1, 7));  // a point itself, painted last
    EXPECT_EQ(f.screen.GetPixel(2, 0), MakeColour(2, 1, 7));  // right of (1, 0): not its own (3, 1, 7)
    EXPECT_EQ(f.screen.GetPixel(2, 1), MakeColour(3, 2, 7));
    EXPECT_EQ(f.screen.GetPixel(3, 1), MakeColour(3, 2, 7));
    EXPECT_EQ(PaintedPoints(f.screen).size(), 5u);

    // Points just left of the screen and below it read nothing outside the background.
    f.screen.Fill(0);
    // The walked points (-1, 3) to (-1, 5) are off the surface, yet their right neighbours in
    // column 0 are on it and must get column 0's own colour.
    f.world->RestorePixelLine(-1, 3, -1, 6);
    EXPECT_EQ(PaintedPoints(f.screen), (PointSet{{0, 3}, {0, 4}, {0, 5}}));
    for (int y = 3; y < 6; ++y) EXPECT_EQ(f.screen.GetPixel(0, y), MakeColour(1, y + 1, 7));
    f.screen.Fill(0);
    f.world->RestorePixelLine(-5, 20, 40, -9);  // mostly off the surface
    f.world->RestorePixelLine(15, 2, 20, 2);    // the last column's neighbour is off it
    EXPECT_EQ(f.screen.GetPixel(15, 2), MakeColour(16, 3, 7));
}

namespace {
// A scene with the same striped picture on the background and the screen, and one
// person to strike. The stripes run across, so restoring a point's right-hand
// neighbour from the point itself gives back the picture exactly.
struct LightningScene : EmptyScene {
    // The index AddPerson returned; the tests pass it to AddEffect as the bolt's target.
    int victim;
    LightningScene(float tx, float ty) : EmptyScene(640, 480) {
        // Blue is 40 everywhere, below the bolts' least blue of 155, so a bolt pixel differs from
        // the picture and ChangedPixels sees it.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) background.SetPixel(x, y, MakeColour(y & 63, (3 * y) & 255, 40));
        // Makes the two surfaces equal at the start, so ChangedPixels counts only what was drawn
        // and not restored.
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
    // The three bolts interleave in the arrays: point j of bolt c sits at 5 * j + c, so 70 + c is
    // the last point, j = 14.
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(bolt->boltX[c], 100.0f);
        EXPECT_FLOAT_EQ(bolt->boltY[c], 100.0f);
        EXPECT_NEAR(bolt->boltX[70 + c], 240.0f, 1e-3f);
        EXPECT_NEAR(bolt->boltY[70 + c], 100.0f, 1e-3f);
        for (int j = 1; j <= 13; ++j) {
            // Evenly spaced points would lie 140 / 14 = 10 apart, so point j belongs at x = 100 +
            // 10 * j and may stray 10 either way.
            const float along = bolt->boltX[5 * j + c] - (100.0f + 10.0f * j);
            EXPECT_GE(along, -10.0f - 1e-3f);
            EXPECT_LE(along, 10.0f + 1e-3f);
            EXPECT_GE(bolt->boltY[5 * j + c], 90.0f);
            EXPECT_LE(bolt->boltY[5 * j + c], 110.0f);
        }
    }
    EXPECT_GT(f.ChangedPixels(), 0);
    EXPECT_EQ(f.backBuffer.GetPixel(170, 100), 0u);  // the back buffer is never touched
    // The reported rectangle is empty and sits at the caster's point although the bolt reaches x =
    // 240: the paint went straight to the screen, so no part of the back buffer needs copying.
    EXPECT_EQ(rect[0], 100);
    EXPECT_EQ(rect[2], 100);
    EXPECT_EQ(rect[1], 100);
    EXPECT_EQ(rect[3], 100);
}

TEST(LightningBolt, DrawsTheColourThenTheXThenTheYOffsets) {
    struct Case {
        int draw, value;
        int channel;  // 0 red, 1 green, 2 blue; -1: the first inner point's x, -2 its y
        float expected;
    };
    // Draws 1 to 3 feed blue, green and red: a base of 155, 100 and 100 plus up to 100. Draws 4
    // and 5 shift the first inner point, whose even place is (110, 100), by -10 to +10, so on draw
    // 4 a value of 32767 gives x = 120 and 0 gives x = 100.
    const Case cases[] = {
        {1, 32767, 2, 255}, {1, 0, 2, 155},      {2, 32767, 1, 200}, {2, 0, 1, 100},      {3, 32767, 0, 200},
        {3, 0, 0, 100},     {4, 32767, -1, 120}, {4, 0, -1, 100},    {5, 32767, -2, 110}, {5, 0, -2, 90},
    };
    for (const Case& c : cases) {
        LightningScene f(240, 100);
        f.screen.Fill(0);
        auto* bolt = static_cast<CLightning*>(f.AddEffect(kEffectLightning, 100, 100, 0, 0, 1, f.victim));
        // Seeded after AddEffect, so numbers used while building the scene and the effect do not
        // count and draw 1 is the first one Draw takes.
        SeedSoThatDraw(c.draw, c.value);
        int rect[4];
        bolt->Draw(rect);
        const PointSet painted = PaintedPoints(f.screen);
        ASSERT_FALSE(painted.empty());
        // One pixel is enough to read the colour, as one Draw uses a single colour for its three
        // bolts.
        const uint32_t colour = f.screen.GetPixel(painted.begin()->first, painted.begin()->second);
        const float got = c.channel == 0    ? RedOf(colour)
                          : c.channel == 1  ? GreenOf(colour)
                          : c.channel == 2  ? BlueOf(colour)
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
        // Clears the last pass's bolts, whose different colour would otherwise remain and break
        // the count of one.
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
    // A restore that touched the corner would overwrite the odd colour at (0, 0), so its survival
    // shows that Erase left it alone.
    bolt->Erase(rect);
    EXPECT_EQ(f.screen.GetPixel(0, 0), 0xABCDEFu);
    f.screen.SetPixel(0, 0, f.background.GetPixel(0, 0));
    int draws = 0;
    // The flag is tested only at the top, so Erase still runs in the pass that ends the effect and
    // has to clean up the fourth drawing. Draw picks random points, and Update, which runs before
    // Erase, must leave them alone or the wrong pixels would be restored.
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
        // The 7 is turned into victim + 7 here, because the victim's index is known only once the
        // scene exists.
        auto* bolt = f.AddEffect(kEffectLightning, 200, 90, 0, 0, 1, target == 7 ? f.victim + 7 : target);
        int rect[4];
        bolt->Update();
        bolt->Erase(rect);
        bolt->Draw(rect);
        // The flag is read after all three calls, so the test leaves open which of them sets it.
        EXPECT_EQ(bolt->dead, 1) << target;
        EXPECT_EQ(f.ChangedPixels(), 0) << target;
    }
}

TEST(LightningTimeline, BoltsOffTheScreenEdgeAreClipped) {
    LightningScene f(-30, 470);
    auto* bolt = f.AddEffect(kEffectLightning, 630, 5, 0, 0, 1, f.victim);
    int rect[4];
    // The target is 30 pixels left of the screen, so part of the bolts is clipped. Erase must also
    // restore column 0, which a point at x = -1 paints as its right neighbour.
    for (int k = 0; k < 4; ++k) {
        bolt->Draw(rect);
        bolt->Update();
        bolt->Erase(rect);
        EXPECT_EQ(f.ChangedPixels(), 0);
    }
}
