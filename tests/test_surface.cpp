#include <gtest/gtest.h>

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
    ASSERT_EQ(d.rects.size(), 2u);
    EXPECT_EQ(d.rects[0].left, 0);
    EXPECT_EQ(d.rects[0].right, 3);
    EXPECT_EQ(d.rects[0].bottom, 10);
    EXPECT_EQ(d.rects[1].left, 3);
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
    const unsigned char rows[16] = {255, 0, 0, 0, 255, 0, 0, 0,   // bottom: blue, green
                                    0, 0, 255, 255, 255, 255, 0, 0}; // top: red, white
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
