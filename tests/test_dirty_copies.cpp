// Presenting the dirty rectangles: rectangles that share a corner but not a size are
// rectangles of their own, and each reaches the screen.
#include <gtest/gtest.h>

#include "scene_fixture.h"

// Hundreds of rectangles from one corner, none inside another (a staircase): each
// holds a pixel no other covers, so each must be copied for the screen to be whole.
TEST(DirtyCopies, EveryOneOfManyRectanglesFromOneCornerIsCopied) {
    constexpr int kSteps = 700;
    SceneFixture f(kSteps, kSteps);
    CWorld& w = *f.world;
    f.backBuffer.Fill(0x123456);
    f.screen.Fill(0);
    w.dirtyCount = 0;
    for (int i = 0; i < kSteps; ++i) w.MarkDirty(0, 0, i + 1, kSteps - i);
    w.PresentDirty();
    int missing = 0;
    for (int i = 0; i < kSteps; ++i) missing += f.screen.GetPixel(i, kSteps - 1 - i) != 0x123456u;
    EXPECT_EQ(missing, 0) << "rectangles left uncopied";
}
