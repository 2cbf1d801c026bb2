#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rect_union.h"
#include "platform/resources.h"
#include "platform/surface.h"

TEST(Surface, PixelAccessOutside) {
    Surface s(4, 3);
    EXPECT_EQ(s.GetPixel(-1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(s.GetPixel(4, 0), 0xFFFFFFFFu);
    EXPECT_EQ(s.GetPixel(0, 3), 0xFFFFFFFFu);
    s.SetPixel(-1, 0, 5);
    s.SetPixel(4, 2, 5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.GetPixel(x, y), 0u);
    s.SetPixel(3, 2, 0x00ABCDEF);
    EXPECT_EQ(s.GetPixel(3, 2), 0x00ABCDEFu);
}

TEST(Surface, BlockCopiesClipToBothSurfaces) {
    Surface src(4, 4), dst(6, 6);
    src.Fill(0x0000FF);
    dst.Fill(0x00FF00);
    // Source block partly outside the source, destination block partly outside the destination.
    BitBlt(&dst, 4, -1, 5, 5, &src, 1, 0, SRCCOPY);
    EXPECT_EQ(dst.GetPixel(4, 0), 0x0000FFu);  // from src (1, 1)
    EXPECT_EQ(dst.GetPixel(5, 2), 0x0000FFu);  // from src (2, 3)
    EXPECT_EQ(dst.GetPixel(5, 3), 0x00FF00u);  // would read src row 4: outside, untouched
    EXPECT_EQ(dst.GetPixel(3, 0), 0x00FF00u);

    Surface a(2, 1);
    a.SetPixel(0, 0, 0xF0F0F0);
    a.SetPixel(1, 0, 0x0F0F0F);
    Surface m(2, 1);
    m.SetPixel(0, 0, 0x00FFFF);
    m.SetPixel(1, 0, 0xFFFFFF);
    BitBlt(&a, 0, 0, 2, 1, &m, 0, 0, SRCAND);
    EXPECT_EQ(a.GetPixel(0, 0), 0x00F0F0u);
    EXPECT_EQ(a.GetPixel(1, 0), 0x0F0F0Fu);
    BitBlt(&a, 0, 0, 2, 1, &m, 0, 0, SRCPAINT);
    EXPECT_EQ(a.GetPixel(0, 0), 0x00FFFFu);
    BitBlt(&a, 1, 0, 5, 5, nullptr, 0, 0, BLACKNESS);
    EXPECT_EQ(a.GetPixel(0, 0), 0x00FFFFu);
    EXPECT_EQ(a.GetPixel(1, 0), 0u);
    BitBlt(nullptr, 0, 0, 1, 1, &a, 0, 0, SRCCOPY);  // a missing surface draws nothing
}

TEST(Surface, DamageRecordsWhatChanged) {
    Surface s(10, 10), src(10, 10);
    SurfaceDamage d;
    s.damage = &d;
    BitBlt(&s, -5, 8, 8, 8, &src, 0, 0, SRCCOPY);
    s.SetPixel(3, 3, 1);
    s.SetPixel(30, 3, 1);
    BitBlt(&s, 3, 3, 2, 2, &src, 0, 0, SRCCOPY);
    // Blocks are rectangles; single pixels are kept apart as points, and a pixel
    // outside the surface is neither written nor recorded.
    ASSERT_EQ(d.rects.size(), 2u);
    EXPECT_EQ(d.rects[0].left, 0);
    EXPECT_EQ(d.rects[0].right, 3);
    EXPECT_EQ(d.rects[0].bottom, 10);
    EXPECT_EQ(d.rects[1].left, 3);
    EXPECT_EQ(d.rects[1].bottom, 5);
    ASSERT_EQ(d.points.size(), 1u);
    EXPECT_EQ(d.points[0].x, 3);
    EXPECT_EQ(d.points[0].y, 3);
    d.Clear();
    EXPECT_TRUE(d.points.empty());
    EXPECT_TRUE(d.rects.empty());
}

// The fused sprite pass gives exactly what the mask's AND followed by the sheet's OR
// gives, wherever the block lies against the destination's and the pictures' edges.
TEST(Surface, MaskedBlitMatchesTwoPasses) {
    Surface sheet(37, 9), mask(37, 9);
    uint32_t v = 12345;
    auto next = [&] { return v = v * 1103515245u + 12345u; };
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 37; ++x) {
            const bool inside = (next() >> 16) % 3 != 0;
            mask.Row(y)[x] = inside ? 0u : 0x00FFFFFFu;
            sheet.Row(y)[x] = inside ? (next() & 0x00FFFFFFu) : 0u;
        }
    struct Case {
        int x, y, w, h, sx, sy;
    };
    const Case cases[] = {
        {3, 2, 37, 9, 0, 0},    // whole pictures, inside
        {-5, -3, 20, 7, 4, 1},  // over the top-left corner
        {30, 10, 37, 9, 0, 0},  // over the bottom-right corner
        {2, 2, 40, 12, 20, 5},  // reads past the pictures' edges
        {0, 0, 1, 1, 36, 8},    // one pixel
        {5, 5, 0, 4, 0, 0},     // empty
        {70, 1, 5, 5, 0, 0},    // off the destination
        {4, 4, 9, 5, -3, -2},   // reads before the pictures' start
    };
    for (const Case& c : cases) {
        Surface fused(64, 20), twoPass(64, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 64; ++x) fused.Row(y)[x] = twoPass.Row(y)[x] = next() & 0x00FFFFFFu;
        SurfaceDamage fusedDamage, twoPassDamage;
        fused.damage = &fusedDamage;
        twoPass.damage = &twoPassDamage;
        MaskedBlit(&fused, c.x, c.y, c.w, c.h, &mask, &sheet, c.sx, c.sy);
        BitBlt(&twoPass, c.x, c.y, c.w, c.h, &mask, c.sx, c.sy, SRCAND);
        BitBlt(&twoPass, c.x, c.y, c.w, c.h, &sheet, c.sx, c.sy, SRCPAINT);
        bool same = true;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 64; ++x) same = same && fused.Row(y)[x] == twoPass.Row(y)[x];
        EXPECT_TRUE(same) << "block at " << c.x << "," << c.y << " size " << c.w << "x" << c.h;
        ASSERT_EQ(fusedDamage.rects.size(), twoPassDamage.rects.size());
        for (size_t i = 0; i < fusedDamage.rects.size(); ++i) {
            EXPECT_EQ(fusedDamage.rects[i].left, twoPassDamage.rects[i].left);
            EXPECT_EQ(fusedDamage.rects[i].bottom, twoPassDamage.rects[i].bottom);
        }
    }
}

// Row copies of every short length and one long one, between surfaces and within one.
TEST(Surface, CopiesOfEveryRowLength) {
    Surface src(100, 2), dst(100, 2);
    for (int x = 0; x < 100; ++x) src.Row(0)[x] = static_cast<uint32_t>(x + 1);
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 63, 64, 65, 99}) {
        dst.Fill(0);
        BitBlt(&dst, 1, 0, n, 1, &src, 0, 0, SRCCOPY);
        EXPECT_EQ(dst.Row(0)[0], 0u);
        EXPECT_EQ(dst.Row(0)[1], 1u);
        EXPECT_EQ(dst.Row(0)[n], static_cast<uint32_t>(n));
        if (n + 1 < 100) {
            EXPECT_EQ(dst.Row(0)[n + 1], 0u) << n;
        }
    }
    // Overlapping copy within one surface, moving right.
    BitBlt(&src, 1, 0, 50, 1, &src, 0, 0, SRCCOPY);
    EXPECT_EQ(src.Row(0)[1], 1u);
    EXPECT_EQ(src.Row(0)[50], 50u);
    EXPECT_EQ(src.Row(0)[51], 52u);
}

TEST(Bitmap, DecodesBottomUp24BitAndRejectsOthers) {
    // A 2 x 2 bitmap: bottom row first, rows padded to 4 bytes.
    unsigned char bmp[54 + 16] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = (v >> (8 * i)) & 0xFF;
    };
    put32(2, sizeof bmp);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    const unsigned char rows[16] = {255, 0, 0,   0,   255, 0,   0, 0,   // bottom: blue, green
                                    0,   0, 255, 255, 255, 255, 0, 0};  // top: red, white
    std::copy(rows, rows + 16, bmp + 54);
    Surface s;
    ASSERT_TRUE(DecodeBitmap(bmp, sizeof bmp, &s));
    EXPECT_EQ(s.GetPixel(0, 0), MakeColour(255, 0, 0));
    EXPECT_EQ(s.GetPixel(1, 0), MakeColour(255, 255, 255));
    EXPECT_EQ(s.GetPixel(0, 1), MakeColour(0, 0, 255));
    EXPECT_EQ(s.GetPixel(1, 1), MakeColour(0, 255, 0));
    EXPECT_FALSE(DecodeBitmap(bmp, 60, &s));  // truncated
    bmp[28] = 8;
    EXPECT_FALSE(DecodeBitmap(bmp, sizeof bmp, &s));
    EXPECT_EQ(s.Width(), 0);
}

// Screen-sized pixel memory is mapped on its own, on a large-page boundary (on Linux;
// Windows takes it from the heap); small surfaces and copies behave as before.
TEST(Surface, LargePixelMemoryIsMappedOnLargePageBoundaries) {
    Surface big(1920, 1080), small(30, 20);
#ifndef _WIN32
    EXPECT_EQ(reinterpret_cast<uintptr_t>(big.Pixels()) % (uintptr_t{2} << 20), 0u);
#endif
    EXPECT_EQ(big.GetPixel(1919, 1079), 0u) << "made black";
    big.SetPixel(1919, 1079, 0x00123456u);
    small.SetPixel(3, 4, 0x00ABCDEFu);
    const Surface bigCopy(big), smallCopy(small);
    EXPECT_EQ(bigCopy.GetPixel(1919, 1079), 0x00123456u);
    EXPECT_EQ(smallCopy.GetPixel(3, 4), 0x00ABCDEFu);
    big.Resize(0, 0);
    EXPECT_EQ(big.Pixels(), nullptr);
    big.Resize(2000, 1000);
    EXPECT_EQ(big.GetPixel(1999, 999), 0u) << "made black again";
}

// The union's pieces cover every pixel of the input exactly once and nothing else. A lone
// rectangle comes out as it is; groups joined only through a rectangle that starts lower
// (a chain) are still cut as one, or the link would be covered twice.
TEST(RectUnion, PiecesCoverTheUnionOnceAndLoneRectanglesStayWhole) {
    struct Case {
        const char* name;                // what the rectangles show
        std::vector<DamageRect> rects;   // the input
        std::vector<DamageRect> whole;   // input rectangles that must come out unchanged
    };
    const std::vector<Case> cases = {
        {"lone and touching", {{0, 0, 10, 10}, {10, 0, 20, 10}, {40, 40, 50, 45}}, {{40, 40, 50, 45}}},
        {"a sprite's two images", {{5, 5, 25, 32}, {6, 5, 26, 32}, {60, 0, 64, 4}}, {{60, 0, 64, 4}}},
        {"a chain linked from below", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 5, 25, 15}}, {}},
        {"groups side by side, tops interleaved",
         {{0, 0, 10, 20}, {70, 2, 80, 8}, {4, 3, 14, 9}, {72, 5, 90, 30}, {2, 15, 6, 40}, {30, 50, 31, 51}},
         {{30, 50, 31, 51}}},
        {"inside one another, empty ones", {{10, 10, 50, 50}, {20, 20, 30, 30}, {15, 15, 15, 40}, {0, 0, 0, 0}}, {}},
    };
    RectUnion unionOf;
    std::vector<DamageRect> pieces;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unionOf.Build(c.rects.data(), c.rects.size(), &pieces);
        int inUnion[64][100] = {}, covered[64][100] = {};
        for (const DamageRect& r : c.rects)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) inUnion[y][x] = 1;
        for (const DamageRect& p : pieces)
            for (int y = p.top; y < p.bottom; ++y)
                for (int x = p.left; x < p.right; ++x) ++covered[y][x];
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 100; ++x) wrong += covered[y][x] != inUnion[y][x];
        EXPECT_EQ(wrong, 0) << "pixels covered other than once within the union";
        for (const DamageRect& w : c.whole) {
            bool found = false;
            for (const DamageRect& p : pieces)
                found = found || (p.left == w.left && p.top == w.top && p.right == w.right && p.bottom == w.bottom);
            EXPECT_TRUE(found) << "a lone rectangle was cut: " << w.left << "," << w.top;
        }
    }
}
