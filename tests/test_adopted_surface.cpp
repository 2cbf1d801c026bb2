#include <gtest/gtest.h>

#include <vector>

#include "frontend/core/block_scale.h"
#include "platform/surface.h"

// A surface drawing into a window's memory in the display's order (0x00RRGGBB), rows
// padded past its width: the scene sees ordinary colours, the memory holds the display's.
TEST(AdoptedSurface, ReadsAndWritesConvertAndStayInsideTheRows) {
    constexpr int kW = 5, kH = 3, kPitch = 8;
    constexpr uint32_t kPad = 0xABCDEF01u;
    std::vector<uint32_t> memory(kPitch * kH, kPad);
    Surface window;
    window.Adopt(memory.data(), kW, kH, kPitch, true);
    ASSERT_EQ(window.Width(), kW);
    ASSERT_TRUE(window.RedHigh());

    const uint32_t orange = MakeColour(255, 128, 0);
    window.SetPixel(4, 2, orange);
    EXPECT_EQ(memory[2 * kPitch + 4], 0xFF8000u);
    EXPECT_EQ(window.GetPixel(4, 2), orange);

    Surface scene(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) scene.SetPixel(x, y, MakeColour(x * 50, y * 60, 200));
    BitBlt(&window, 1, 0, 3, 2, &scene, 1, 0, SRCCOPY);
    EXPECT_EQ(memory[1], SwapRedBlue(scene.GetPixel(1, 0)));
    EXPECT_EQ(window.GetPixel(3, 1), scene.GetPixel(3, 1));
    EXPECT_EQ(memory[0], kPad);  // not part of the block

    // Back into memory order, and the AND/OR operations across orders.
    Surface back(kW, kH);
    BitBlt(&back, 0, 0, kW, kH, &window, 0, 0, SRCCOPY);
    EXPECT_EQ(back.GetPixel(4, 2), orange);
    EXPECT_EQ(back.GetPixel(2, 1), scene.GetPixel(2, 1));
    Surface mask(kW, kH);
    mask.Fill(MakeColour(0xFF, 0, 0));
    BitBlt(&window, 0, 0, kW, kH, &mask, 0, 0, SRCAND);
    EXPECT_EQ(window.GetPixel(4, 2), MakeColour(255, 0, 0));
    BitBlt(&window, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS);
    EXPECT_EQ(memory[0], 0u);

    window.Fill(orange);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kPitch; ++x) EXPECT_EQ(memory[y * kPitch + x], x < kW ? 0xFF8000u : kPad);
    }
}

TEST(AdoptedSurface, CopiesAndMovesKeepTheirOwnPixels) {
    Surface a(4, 4);
    a.SetPixel(1, 1, MakeColour(1, 2, 3));
    Surface copy(a);
    copy.SetPixel(1, 1, MakeColour(9, 9, 9));
    EXPECT_EQ(a.GetPixel(1, 1), MakeColour(1, 2, 3));
    Surface moved(std::move(copy));
    EXPECT_EQ(moved.GetPixel(1, 1), MakeColour(9, 9, 9));
    Surface assigned;
    assigned = moved;
    assigned.SetPixel(1, 1, 0);
    EXPECT_EQ(moved.GetPixel(1, 1), MakeColour(9, 9, 9));

    // Resizing an adopted surface gives it memory of its own again, in memory order.
    std::vector<uint32_t> memory(16, 0);
    Surface window;
    window.Adopt(memory.data(), 4, 4, 4, true);
    window.Resize(2, 2);
    EXPECT_FALSE(window.RedHigh());
    window.SetPixel(0, 0, MakeColour(5, 6, 7));
    EXPECT_EQ(memory[0], 0u);
    EXPECT_EQ(window.GetPixel(0, 0), MakeColour(5, 6, 7));
}

namespace {
// A window's memory of windowW x windowH pixels, rows padded, that a scaled surface draws
// into; the reference is an ordinary surface of the scene's size block-copied into a
// second memory of the same shape, as the window was shown before.
struct ScaledCase {
    int scale;             // window pixels per scene pixel
    int sceneW, sceneH;    // the scene's size
    int windowW, windowH;  // the window's: leftover columns and rows go to the last block
    bool redHigh;          // the window holds 0x00RRGGBB
};

constexpr uint32_t kPadding = 0xA5A5A5A5u;

PixelTarget MemoryOf(std::vector<uint32_t>* memory, const ScaledCase& c, int pitch) {
    const PixelPacking packing = c.redHigh ? PixelPacking::FromMasks(4, 0xFF0000u, 0xFF00u, 0xFFu)
                                           : PixelPacking::FromMasks(4, 0xFFu, 0xFF00u, 0xFF0000u);
    return PixelTarget{reinterpret_cast<uint8_t*>(memory->data()), pitch * 4, c.windowW, c.windowH, packing};
}

// A little deterministic noise source for the operations' places, sizes and colours.
struct Noise {
    uint32_t state;  // the generator's state
    int Next(int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    }
    uint32_t Colour() { return MakeColour(Next(256), Next(256), Next(256)); }
};
}  // namespace

// Every write to a scaled adopted surface must leave the window's memory exactly as
// block-copying an ordinary surface given the same writes (CopyScaled, the copy the
// window made before), every read must give what the ordinary surface gives, and the
// record of changes stays in scene pixels.
TEST(ScaledAdoptedSurface, WritesAndReadsMatchAnOrdinarySurfaceCopiedAsBlocks) {
    const ScaledCase cases[] = {
        {2, 7, 5, 15, 11, true},   // one leftover column and row
        {2, 8, 6, 16, 12, false},  // none
        {3, 6, 4, 20, 13, true},   // two leftover columns, one row
        {4, 5, 3, 23, 15, false},  // three each
        {3, 1, 1, 5, 4, true},     // a single pixel
    };
    for (const ScaledCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.windowW << "x" << c.windowH);
        const int pitch = c.windowW + 3;
        std::vector<uint32_t> memory(static_cast<size_t>(pitch) * c.windowH, kPadding);
        std::vector<uint32_t> expected = memory;
        const PixelTarget expectedTarget = MemoryOf(&expected, c, pitch);
        Surface window;
        window.AdoptScaled(memory.data(), c.sceneW, c.sceneH, c.scale, c.windowW, c.windowH, pitch, c.redHigh);
        ASSERT_EQ(window.Width(), c.sceneW);
        ASSERT_EQ(window.Scale(), c.scale);
        Surface reference(c.sceneW, c.sceneH);
        SurfaceDamage windowDamage, referenceDamage;
        window.damage = &windowDamage;
        reference.damage = &referenceDamage;

        Surface picture(c.sceneW + 2, c.sceneH + 2), mask(c.sceneW + 2, c.sceneH + 2), plain(c.sceneW, c.sceneH);
        Noise noise{static_cast<uint32_t>(c.scale * 7919 + c.windowW)};
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                picture.SetPixel(x, y, noise.Colour());
                mask.SetPixel(x, y, noise.Next(2) ? 0xFFFFFFu : 0u);
            }
        const uint32_t rops[] = {SRCCOPY, SRCAND, SRCPAINT, BLACKNESS};
        for (int step = 0; step < 300; ++step) {
            const int kind = step == 0 ? 0 : noise.Next(6);
            // Blocks that start before the surface and reach past it, so clipping is met.
            const int x = noise.Next(c.sceneW + 2) - 1, y = noise.Next(c.sceneH + 2) - 1;
            const int w = noise.Next(c.sceneW + 1) + 1, h = noise.Next(c.sceneH + 1) + 1;
            const int sx = noise.Next(3), sy = noise.Next(3);
            const uint32_t rop = rops[noise.Next(4)];
            const uint32_t colour = noise.Colour();
            for (Surface* s : {&window, &reference}) {
                switch (kind) {
                case 0: s->Fill(colour); break;
                case 1: s->SetPixel(x, y, colour); break;
                case 2: BitBlt(s, x, y, w, h, &picture, sx, sy, rop); break;
                case 3: BitBlt(s, x, y, w, h, s, sx, sy, rop); break;  // within itself, overlapping
                case 4: MaskedBlit(s, x, y, w, h, &mask, &picture, sx, sy); break;
                default: BitBlt(s, c.sceneW - 1, c.sceneH - 1, 1, 1, &picture, sx, sy, SRCCOPY); break;
                }
            }
            CopyScaled(reference, {0, 0, c.sceneW, c.sceneH}, c.scale, expectedTarget);
            ASSERT_EQ(memory, expected) << "step " << step << ", kind " << kind;
            ASSERT_EQ(windowDamage.everything, referenceDamage.everything);
            ASSERT_EQ(windowDamage.points.size(), referenceDamage.points.size());
            ASSERT_EQ(windowDamage.rects.size(), referenceDamage.rects.size());
            for (size_t i = 0; i < windowDamage.rects.size(); ++i) {
                const DamageRect &a = windowDamage.rects[i], &b = referenceDamage.rects[i];
                ASSERT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom);
            }
            // Reading it back: pixel by pixel and as a block copy out of it.
            BitBlt(&plain, 0, 0, c.sceneW, c.sceneH, &window, 0, 0, SRCCOPY);
            for (int py = 0; py < c.sceneH; ++py)
                for (int px = 0; px < c.sceneW; ++px) {
                    ASSERT_EQ(window.GetPixel(px, py), reference.GetPixel(px, py)) << px << "," << py;
                    ASSERT_EQ(plain.GetPixel(px, py), reference.GetPixel(px, py)) << px << "," << py;
                }
        }
    }
}

// A window too small to give every scene column and row a pixel is refused: the surface
// is left empty, as for memory that cannot be used at all.
TEST(ScaledAdoptedSurface, AWindowWithoutRoomForEveryBlockIsRefused) {
    std::vector<uint32_t> memory(64, 0);
    Surface window;
    window.AdoptScaled(memory.data(), 4, 2, 2, 6, 4, 8, false);  // column 3 would start at 6
    EXPECT_EQ(window.Width(), 0);
    EXPECT_EQ(window.Scale(), 1);
    window.AdoptScaled(memory.data(), 4, 2, 2, 7, 4, 8, false);  // it gets one column
    EXPECT_EQ(window.Width(), 4);
    window.SetPixel(3, 1, MakeColour(1, 2, 3));
    EXPECT_EQ(memory[2 * 8 + 6], MakeColour(1, 2, 3));
    EXPECT_EQ(memory[3 * 8 + 6], MakeColour(1, 2, 3));
    EXPECT_EQ(memory[3 * 8 + 7], 0u) << "past the window's width: the row's padding";
}
