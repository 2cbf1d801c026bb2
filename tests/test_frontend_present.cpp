// What the front end copies to the window after a tick, and how it fits the desktop
// picture to the window.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "frontend/core/picture_fit.h"
#include "frontend/core/present_plan.h"

namespace {
bool Covers(const PresentPlan& plan, int x, int y) {
    for (const DamageRect& r : plan.rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

long long Area(const DamageRect& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); }
}  // namespace

TEST(PresentPlan, WholeCopyOnlyWhenAskedOrMostlyChanged) {
    SurfaceDamage d;
    PresentPlan plan;
    PlanPresentation(d, 640, 480, &plan);
    EXPECT_TRUE(plan.rects.empty());
    EXPECT_FALSE(plan.full);

    d.Add(10, 10, 20, 20);
    d.MarkEverything();
    PlanPresentation(d, 640, 480, &plan);
    ASSERT_TRUE(plan.full);
    ASSERT_EQ(plan.rects.size(), 1u);
    EXPECT_EQ(plan.pixels, 640LL * 480);

    // A repaint copies the whole back buffer onto the screen: one rectangle of everything.
    d.Clear();
    d.Add(0, 0, 640, 480);
    PlanPresentation(d, 640, 480, &plan);
    EXPECT_TRUE(plan.full);

    // Two thirds of the screen changed: cheaper as one copy than as many.
    d.Clear();
    for (int y = 0; y < 480; y += 3) d.Add(0, y, 640, y + 2);
    PlanPresentation(d, 640, 480, &plan);
    EXPECT_TRUE(plan.full);
}

TEST(PresentPlan, MovingSpriteIsOneCopyAndScatteredPixelsStaySmall) {
    SurfaceDamage d;
    // A person's erased and drawn rectangles, one pixel apart, recorded far apart in the list.
    d.Add(100, 200, 116, 224);
    for (int i = 0; i < 50; ++i) d.Add(300 + i * 7, 10 + i * 9, 301 + i * 7, 11 + i * 9);  // darkened pixels
    d.Add(101, 201, 117, 225);
    PresentPlan plan;
    PlanPresentation(d, 1024, 768, &plan);
    EXPECT_FALSE(plan.full);
    int spriteRects = 0;
    for (const DamageRect& r : plan.rects)
        if (r.left < 200) ++spriteRects;
    EXPECT_EQ(spriteRects, 1);
    // The pixels are 7 and 9 apart: merging any two would copy far more than they changed.
    EXPECT_EQ(plan.rects.size(), 51u);
    EXPECT_EQ(plan.pixels, 17LL * 25 + 50);
}

TEST(PresentPlan, RunsOfPixelsBecomeFewCopies) {
    // A lightning bolt: a staircase of single pixels written straight onto the screen.
    SurfaceDamage d;
    for (int i = 0; i < 300; ++i) d.Add(400 + i / 3, 100 + i, 401 + i / 3, 101 + i);
    PresentPlan plan;
    PlanPresentation(d, 1024, 768, &plan);
    EXPECT_LT(plan.rects.size(), 40u) << plan.rects.size();
    EXPECT_LE(plan.pixels, 300LL * 4) << plan.rects.size();
    for (int i = 0; i < 300; ++i) EXPECT_TRUE(Covers(plan, 400 + i / 3, 100 + i)) << i;
}

TEST(PresentPlan, ClipsToTheSurface) {
    SurfaceDamage d;
    d.Add(-20, -20, 5, 6);
    d.Add(630, 470, 700, 500);
    d.Add(700, 10, 720, 20);  // wholly outside
    PresentPlan plan;
    PlanPresentation(d, 640, 480, &plan);
    ASSERT_EQ(plan.rects.size(), 2u);
    for (const DamageRect& r : plan.rects) {
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, 640);
        EXPECT_LE(r.bottom, 480);
    }
    EXPECT_EQ(plan.pixels, 5LL * 6 + 10 * 10);
}

TEST(PresentPlan, RandomTicksCoverEveryChangeWithLittleOverdraw) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        SurfaceDamage d;
        std::vector<DamageRect> in;
        const int sprites = 50 + round * 15;
        for (int i = 0; i < sprites; ++i) {
            const int x = static_cast<int>(rng() % 1000), y = static_cast<int>(rng() % 740);
            const int w = 6 + static_cast<int>(rng() % 20), h = 10 + static_cast<int>(rng() % 20);
            in.push_back({x, y, x + w, y + h});
            in.push_back({x + 1, y, x + w + 1, y + h});
        }
        for (int i = 0; i < 200; ++i) {
            const int x = static_cast<int>(rng() % 1024), y = static_cast<int>(rng() % 768);
            in.push_back({x, y, x + 1, y + 1});
        }
        for (const DamageRect& r : in) d.Add(r.left, r.top, r.right, r.bottom);
        PresentPlan plan;
        PlanPresentation(d, 1024, 768, &plan);
        ASSERT_FALSE(plan.full) << round;
        long long changed = 0;
        for (const DamageRect& r : in) {
            changed += Area(r);
            ASSERT_TRUE(Covers(plan, r.left, r.top) && Covers(plan, r.right - 1, r.bottom - 1)) << round;
        }
        // Each sprite's two rectangles go as one copy at most, and not much more is
        // copied than was drawn.
        EXPECT_LE(plan.rects.size(), static_cast<size_t>(sprites + 200)) << round;
        EXPECT_LT(plan.pixels, changed * 3 / 2) << round;
    }
}

TEST(FitPicture, SameSizeIsExactAndShrinkingAverages) {
    Surface src(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) src.SetPixel(x, y, MakeColour(x * 60, y * 100, 7));
    Surface out;
    FitPicture(src, 4, 2, &out);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out.GetPixel(x, y), src.GetPixel(x, y));

    FitPicture(src, 2, 1, &out);
    EXPECT_EQ(out.GetPixel(0, 0), MakeColour(30, 50, 7));   // columns 0-1, rows 0-1
    EXPECT_EQ(out.GetPixel(1, 0), MakeColour(150, 50, 7));  // columns 2-3
}

TEST(FitPicture, KeepsTheShapeCentredOnBlack) {
    Surface wide(200, 100);
    wide.Fill(MakeColour(200, 180, 20));
    Surface out;
    FitPicture(wide, 100, 100, &out);  // 100 x 50 in the middle, black above and below
    EXPECT_EQ(out.GetPixel(50, 10), 0u);
    EXPECT_EQ(out.GetPixel(50, 24), 0u);
    EXPECT_EQ(out.GetPixel(50, 25), MakeColour(200, 180, 20));
    EXPECT_EQ(out.GetPixel(0, 74), MakeColour(200, 180, 20));
    EXPECT_EQ(out.GetPixel(50, 75), 0u);

    // Covering instead: the middle 100 x 100 of the picture, scaled 1:1.
    Surface bands(200, 100);
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y) bands.SetPixel(x, y, MakeColour(x, 0, 0));
    FitPicture(bands, 100, 100, &out, PictureFit::Cover);
    EXPECT_EQ(out.GetPixel(0, 0), MakeColour(50, 0, 0));
    EXPECT_EQ(out.GetPixel(99, 99), MakeColour(149, 0, 0));
    FitPicture(bands, 50, 50, &out, PictureFit::Cover);  // halved: pairs of columns averaged
    EXPECT_EQ(out.GetPixel(0, 0), MakeColour(50, 0, 0));
    EXPECT_EQ(out.GetPixel(49, 10), MakeColour(148, 0, 0));

    // Enlarging blends neighbours: a black-white edge gets a grey step, the ends stay pure.
    Surface edge(2, 1);
    edge.SetPixel(1, 0, MakeColour(255, 255, 255));
    FitPicture(edge, 8, 4, &out);
    EXPECT_EQ(out.GetPixel(0, 2), 0u);
    EXPECT_EQ(out.GetPixel(7, 2), MakeColour(255, 255, 255));
    EXPECT_GT(RedOf(out.GetPixel(4, 2)), RedOf(out.GetPixel(3, 2)));
    EXPECT_GT(RedOf(out.GetPixel(3, 2)), 0);
    EXPECT_LT(RedOf(out.GetPixel(4, 2)), 255);

    Surface empty;
    FitPicture(empty, 8, 6, &out);
    EXPECT_EQ(out.Width(), 8);
    EXPECT_EQ(out.GetPixel(3, 3), 0u);
}

// Single pixels written on their own go to the window as they are, beside the merged
// rectangles, and vanish into a whole copy.
TEST(PresentPlan, SinglePixelsSkipTheMerging) {
    SurfaceDamage d;
    d.Add(100, 200, 116, 224);
    d.AddPoint(5, 5);
    d.AddPoint(6, 5);
    d.AddPoint(640, 5);    // outside a 640-wide surface
    d.AddPoint(101, 201);  // inside the rectangle: copied twice, harmlessly
    PresentPlan plan;
    PlanPresentation(d, 640, 480, &plan);
    EXPECT_FALSE(plan.full);
    ASSERT_EQ(plan.rects.size(), 1u);
    ASSERT_EQ(plan.points.size(), 3u);
    EXPECT_EQ(plan.points[0].x, 5);
    EXPECT_EQ(plan.points[1].x, 6);
    EXPECT_EQ(plan.points[2].x, 101);
    EXPECT_EQ(plan.pixels, 16LL * 24 + 3);
    EXPECT_TRUE(Covers(plan, 101, 201));

    d.MarkEverything();
    PlanPresentation(d, 640, 480, &plan);
    EXPECT_TRUE(plan.full);
    EXPECT_TRUE(plan.points.empty());
}
