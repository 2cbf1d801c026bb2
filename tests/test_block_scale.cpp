#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frontend/core/block_scale.h"
#include "frontend/core/fps_overlay.h"

namespace {
constexpr uint32_t kUntouched = 0xDEADBEEFu;

// A scene whose every pixel differs, so a wrong source pixel shows.
Surface NumberedScene(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.SetPixel(x, y, MakeColour(10 + x * 20, 10 + y * 30, 7 * x + y));
    return s;
}

struct Window32 {
    Window32(int w, int h) : pixels(static_cast<size_t>(w) * h, kUntouched) {
        target.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        target.pitch = w * 4;
        target.width = w;
        target.height = h;
        target.packing = PixelPacking::FromMasks(4, 0xFF0000, 0x00FF00, 0x0000FF);  // the usual X11 24-bit visual
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * target.width + x]; }
    std::vector<uint32_t> pixels;  // row-major window pixels
    PixelTarget target;            // pointing at pixels
};

uint32_t AsXrgb(uint32_t c) { return (static_cast<uint32_t>(RedOf(c)) << 16) | (GreenOf(c) << 8) | BlueOf(c); }
}  // namespace

// A 5 x 4 scene at scale 3 in a 17 x 13 window: two columns and one row left over at
// the edges, which the last blocks take.
TEST(BlockScale, RectanglesAtTheWindowEdges) {
    const Surface scene = NumberedScene(5, 4);
    struct Case {
        const char* what;
        DamageRect r;         // scene rectangle
        DamageRect expected;  // window rectangle it must cover
    } cases[] = {
        {"inside", {1, 1, 3, 2}, {3, 3, 9, 6}},
        {"right edge takes the leftover columns", {3, 0, 5, 1}, {9, 0, 17, 3}},
        {"bottom edge takes the leftover row", {0, 3, 1, 4}, {0, 9, 3, 13}},
        {"bottom-right corner", {4, 3, 5, 4}, {12, 9, 17, 13}},
        {"the whole scene fills the window", {0, 0, 5, 4}, {0, 0, 17, 13}},
        {"partly off the scene is clipped", {-2, -2, 1, 1}, {0, 0, 3, 3}},
        {"past the scene is the edge block", {4, 0, 9, 1}, {12, 0, 17, 3}},
    };
    for (const Case& c : cases) {
        Window32 win(17, 13);
        const DamageRect got = CopyScaled(scene, c.r, 3, win.target);
        EXPECT_EQ(got.left, c.expected.left) << c.what;
        EXPECT_EQ(got.top, c.expected.top) << c.what;
        EXPECT_EQ(got.right, c.expected.right) << c.what;
        EXPECT_EQ(got.bottom, c.expected.bottom) << c.what;
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 17; ++x) {
                const bool inside =
                    x >= c.expected.left && x < c.expected.right && y >= c.expected.top && y < c.expected.bottom;
                const uint32_t want =
                    inside ? AsXrgb(scene.GetPixel(std::min(x / 3, 4), std::min(y / 3, 3))) : kUntouched;
                ASSERT_EQ(win.At(x, y), want) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(BlockScale, NothingOutsideTheSceneOrAWindowCutShort) {
    const Surface scene = NumberedScene(5, 4);
    Window32 win(17, 13);
    const DamageRect none = CopyScaled(scene, {5, 0, 8, 4}, 3, win.target);
    EXPECT_GE(none.left, none.right);
    const DamageRect empty = CopyScaled(scene, {2, 2, 2, 3}, 3, win.target);
    EXPECT_GE(empty.left, empty.right);
    for (uint32_t p : win.pixels) ASSERT_EQ(p, kUntouched);

    // A window that shrank under the scene: the blocks stop at its edge, nothing beyond.
    Window32 small(7, 5);
    const DamageRect got = CopyScaled(scene, {0, 0, 5, 4}, 3, small.target);
    EXPECT_EQ(got.right, 7);
    EXPECT_EQ(got.bottom, 5);
    EXPECT_EQ(small.At(6, 4), AsXrgb(scene.GetPixel(2, 1)));
}

TEST(BlockScale, ScaleOneIsAPlainCopy) {
    const Surface scene = NumberedScene(5, 4);
    Window32 win(5, 4);
    CopyScaled(scene, {1, 1, 4, 3}, 1, win.target);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(win.At(x, y), inside ? AsXrgb(scene.GetPixel(x, y)) : kUntouched);
        }
}

TEST(BlockScale, PackingOfOtherDepths) {
    const uint32_t white = MakeColour(255, 255, 255), orange = MakeColour(255, 128, 0);
    const PixelPacking deep = PixelPacking::FromMasks(4, 0x3FF00000, 0x000FFC00, 0x000003FF);  // 30-bit
    EXPECT_EQ(deep.Pack(white), 0x3FFFFFFFu);
    EXPECT_EQ(deep.Pack(orange), (0x3FFu << 20) | (0x202u << 10));
    const PixelPacking rgb565 = PixelPacking::FromMasks(2, 0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(rgb565.Pack(white), 0xFFFFu);
    EXPECT_EQ(rgb565.Pack(orange), (31u << 11) | (32u << 5));
    const PixelPacking bgr = PixelPacking::FromMasks(4, 0x0000FF, 0x00FF00, 0xFF0000);
    EXPECT_EQ(bgr.Pack(orange), orange);

    // 8-bit: the nearest palette entry's pixel value.
    const unsigned char palette[3][3] = {{0, 0, 0}, {250, 130, 10}, {255, 255, 255}};
    const uint8_t pixelOf[3] = {17, 42, 99};
    std::vector<uint8_t> table;
    BuildPaletteLookup(palette, 3, pixelOf, &table);
    const PixelPacking indexed = PixelPacking::Indexed(table.data());
    EXPECT_EQ(indexed.Pack(orange), 42u);
    EXPECT_EQ(indexed.Pack(white), 99u);
    EXPECT_EQ(indexed.Pack(MakeColour(20, 10, 30)), 17u);

    // Two-byte and one-byte pixels are written as blocks too.
    const Surface scene = NumberedScene(2, 2);
    std::vector<uint16_t> pixels(5 * 4, 0xABCD);
    PixelTarget t{reinterpret_cast<uint8_t*>(pixels.data()), 5 * 2, 5, 4, rgb565};
    CopyScaled(scene, {1, 1, 2, 2}, 2, t);
    EXPECT_EQ(pixels[2 * 5 + 1], 0xABCD);
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 5; ++x) EXPECT_EQ(pixels[y * 5 + x], rgb565.Pack(scene.GetPixel(1, 1)));
}

// A 32-bit ARGB window (shown through a compositor) gets full alpha in every pixel
// written, by each copy path: both channel orders, any scale, the general packer.
TEST(BlockScale, WindowsWithAlphaAreWrittenOpaque) {
    const Surface scene = NumberedScene(4, 3);
    struct Case {
        const char* name;
        PixelPacking packing;
        int scale;
    };
    const Case cases[] = {
        {"ARGB", PixelPacking::FromMasks(4, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000), 1},
        {"ARGB at scale 2", PixelPacking::FromMasks(4, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000), 2},
        {"ABGR", PixelPacking::FromMasks(4, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF000000), 1},
        // An X visual of depth 32 names no alpha mask: it is every bit the colours leave.
        {"depth-32 visual", PixelPacking::FromMasks(4, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFFFF), 3},
        {"30-bit colour, 2 bits of alpha", PixelPacking::FromMasks(4, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 4 * c.scale, h = 3 * c.scale;
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
        PixelTarget t{reinterpret_cast<uint8_t*>(pixels.data()), w * 4, w, h, c.packing};
        CopyScaled(scene, {0, 0, 4, 3}, c.scale, t);
        const uint32_t alpha = c.packing.opaque;
        EXPECT_NE(alpha, 0u);
        for (uint32_t p : pixels) EXPECT_EQ(p & alpha, alpha);
        EXPECT_EQ(pixels[0] & ~alpha, c.packing.Pack(scene.GetPixel(0, 0)) & ~alpha);
    }
    // Without alpha nothing else is set.
    EXPECT_EQ(PixelPacking::FromMasks(4, 0xFF0000, 0x00FF00, 0x0000FF).Pack(MakeColour(0, 0, 0)), 0u);
}

// The -fps box over a scaled scene is composed in window pixels, from the blocks under it.
TEST(BlockScale, FpsBoxAtTheWindowsResolution) {
    Surface scene(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) scene.SetPixel(x, y, MakeColour(x, y * 2, 100));
    FpsOverlay fps;
    Surface box;
    fps.Compose(scene, &box, 3, 601, 301);  // a window one pixel wider and taller than the blocks
    const DamageRect r = fps.Box(601, 301);
    ASSERT_EQ(box.Width(), r.right - r.left);
    ASSERT_EQ(box.Height(), r.bottom - r.top);
    EXPECT_GT(r.top, 301 / 2);
    // Away from the text (the box's last column is margin), each pixel is its block's colour dimmed.
    const int x = box.Width() - 1;
    for (int y = 0; y < box.Height(); ++y) {
        const uint32_t under = scene.GetPixel(std::min((r.left + x) / 3, 199), std::min((r.top + y) / 3, 99));
        EXPECT_EQ(box.GetPixel(x, y), (under >> 2) & 0x003F3F3Fu) << y;
    }
}

// Every window pixel a copy writes shows the scene pixel its block belongs to (the last
// column and row also cover what is left over), and nothing outside the copy changes:
// rectangles anywhere in windows with and without leftovers, at the scales in use.
TEST(BlockScale, EveryWindowPixelShowsItsBlocksScenePixel) {
    struct Case {
        int sceneW, sceneH, scale, windowW, windowH;
    };
    const Case cases[] = {{9, 7, 2, 18, 14}, {9, 7, 2, 19, 15}, {9, 7, 2, 17, 13}, {8, 5, 3, 26, 16},
                          {6, 6, 4, 24, 27}, {7, 3, 1, 7, 3}};
    const int rects[][4] = {{0, 0, 9, 7}, {1, 1, 4, 3}, {3, 2, 9, 7}, {8, 6, 9, 7}, {0, 6, 9, 7}, {5, 0, 6, 7}};
    for (const Case& c : cases) {
        const Surface scene = NumberedScene(c.sceneW, c.sceneH);
        for (const auto& r : rects) {
            Window32 w(c.windowW, c.windowH);
            const DamageRect wr = CopyScaled(scene, {r[0], r[1], r[2], r[3]}, c.scale, w.target);
            for (int y = 0; y < c.windowH; ++y)
                for (int x = 0; x < c.windowW; ++x) {
                    const bool inside = x >= wr.left && x < wr.right && y >= wr.top && y < wr.bottom;
                    const int sx = std::min(x / c.scale, c.sceneW - 1), sy = std::min(y / c.scale, c.sceneH - 1);
                    const uint32_t expected = inside ? AsXrgb(scene.GetPixel(sx, sy)) : kUntouched;
                    ASSERT_EQ(w.At(x, y), expected) << "scene " << c.sceneW << "x" << c.sceneH << " at scale "
                                                    << c.scale << " in " << c.windowW << "x" << c.windowH
                                                    << ", rectangle " << r[0] << "," << r[1] << ": pixel " << x
                                                    << "," << y;
                }
        }
    }
}
