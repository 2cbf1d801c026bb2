#include <gtest/gtest.h>

#include <vector>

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
