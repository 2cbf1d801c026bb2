// Presenting the dirty rectangles: two rectangles that share a corner but not a size
// are two rectangles, and both reach the screen.
#include <gtest/gtest.h>

#include "scene_fixture.h"

TEST(DirtyCopies, RectanglesSharingOnlyACornerAreEachCopied) {
    SceneFixture f(64, 48);
    CWorld& w = *f.world;
    f.backBuffer.Fill(0x123456);
    f.screen.Fill(0);
    w.dirtyCount = 0;
    w.MarkDirty(10, 10, 14, 14);
    w.MarkDirty(10, 10, 30, 20);  // the same top-left corner, larger
    w.MarkDirty(40, 30, 44, 34);
    w.MarkDirty(36, 26, 44, 34);  // the same bottom-right corner, larger
    w.PresentDirty();
    EXPECT_EQ(f.screen.GetPixel(29, 19), 0x123456u);
    EXPECT_EQ(f.screen.GetPixel(36, 26), 0x123456u);
    EXPECT_EQ(f.screen.GetPixel(30, 20), 0u);
}
