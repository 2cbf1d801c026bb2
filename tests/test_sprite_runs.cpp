// Sprite frames drawn from their opaque runs give exactly the masked blit's pixels and
// damage, for the shipped art and for blocks that reach past the pictures' edges.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/resources.h"
#include "platform/sprite_runs.h"
#include "world/sprite_atlas.h"

namespace {
uint32_t NextRandom(uint32_t* v) { return *v = *v * 1103515245u + 12345u; }

// Fills a destination with a random 0x00BBGGRR picture, the same for the same seed.
void FillRandom(Surface* s, uint32_t seed) {
    for (int y = 0; y < s->Height(); ++y)
        for (int x = 0; x < s->Width(); ++x) s->Row(y)[x] = NextRandom(&seed) & 0x00FFFFFFu;
}

// Draws one block both ways onto the same picture; true when pixels and damage agree.
::testing::AssertionResult SameAsMaskedBlit(const SpriteRuns& runs, int index, const Surface& mask,
                                            const Surface& sheet, int sx, int sy, int w, int h, int x, int y) {
    Surface viaRuns(90, 70), viaMask(90, 70);
    FillRandom(&viaRuns, 99);
    FillRandom(&viaMask, 99);
    SurfaceDamage runsDamage, maskDamage;
    viaRuns.damage = &runsDamage;
    viaMask.damage = &maskDamage;
    runs.Draw(&viaRuns, index, x, y);
    MaskedBlit(&viaMask, x, y, w, h, &mask, &sheet, sx, sy);
    for (int row = 0; row < 70; ++row)
        for (int col = 0; col < 90; ++col)
            if (viaRuns.Row(row)[col] != viaMask.Row(row)[col])
                return ::testing::AssertionFailure() << "pixel (" << col << ", " << row << ") differs";
    if (runsDamage.rects.size() != maskDamage.rects.size())
        return ::testing::AssertionFailure() << "different numbers of damaged rectangles";
    for (size_t i = 0; i < runsDamage.rects.size(); ++i) {
        const DamageRect &a = runsDamage.rects[i], &b = maskDamage.rects[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return ::testing::AssertionFailure() << "damaged rectangle " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Where a w x h block is put on the 90 x 70 destination: inside, across each edge and
// corner, and beyond it.
std::vector<std::pair<int, int>> Placements(int w, int h) {
    return {{10, 8}, {-w / 2, 20}, {90 - w / 2, 20}, {30, -h / 2}, {30, 70 - h / 2},
            {-w + 1, -h + 1}, {89, 69}, {-w, 10}, {95, 10}, {10, 75}};
}
}  // namespace

TEST(SpriteRuns, EveryShippedFrameDrawsAsTheMaskedBlit) {
    Surface sheet, mask;
    ASSERT_TRUE(LoadBitmapResource("IDB_ZUROVAZE", &sheet));
    ASSERT_TRUE(LoadBitmapResource("IDB_ZUROVAZEMASK", &mask));
    SpriteRuns runs;
    for (int i = 0; i < kSpriteFrameCount; ++i) {
        const SpriteFrame& f = kSpriteFrames[i];
        const int index = runs.AddFrame(mask, sheet, f.sheetX, f.sheetY, f.width, f.height);
        ASSERT_EQ(index, i) << "frame " << i << " has pixels that are neither drawn nor clear";
        // Every frame in the middle; the edge cases for one frame in 40 (they are the same code).
        const auto places = Placements(f.width, f.height);
        const size_t count = i % 40 == 0 || i == kSpriteFrameCount - 1 ? places.size() : 1;
        for (size_t p = 0; p < count; ++p)
            EXPECT_TRUE(SameAsMaskedBlit(runs, index, mask, sheet, f.sheetX, f.sheetY, f.width, f.height,
                                         places[p].first, places[p].second))
                << "frame " << i << " at " << places[p].first << "," << places[p].second;
    }
    // The last frame reaches past the sheet's bottom: only its part inside is kept.
    EXPECT_LT(runs.Pixels(), static_cast<size_t>(kSheetWidth) * kSheetHeight);
}

TEST(SpriteRuns, BlocksReadingPastThePicturesClipAsTheMaskedBlit) {
    Surface sheet(37, 9), mask(37, 9);
    uint32_t v = 4321;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 37; ++x) {
            const bool drawn = (NextRandom(&v) >> 16) % 3 != 0;
            mask.Row(y)[x] = drawn ? 0u : 0x00FFFFFFu;
            sheet.Row(y)[x] = drawn ? (NextRandom(&v) & 0x00FFFFFFu) : 0u;
        }
    struct Block {
        int sx, sy, w, h;
    };
    const Block blocks[] = {
        {0, 0, 37, 9},    // the whole picture
        {20, 5, 40, 12},  // past the right and bottom edges
        {-3, -2, 9, 5},   // before the start
        {36, 8, 1, 1},    // one pixel
        {40, 0, 5, 5},    // wholly outside: nothing drawn
    };
    SpriteRuns runs;
    for (const Block& b : blocks) {
        const int index = runs.AddFrame(mask, sheet, b.sx, b.sy, b.w, b.h);
        ASSERT_GE(index, 0);
        for (const auto& [x, y] : Placements(b.w, b.h))
            EXPECT_TRUE(SameAsMaskedBlit(runs, index, mask, sheet, b.sx, b.sy, b.w, b.h, x, y))
                << "block " << b.sx << "," << b.sy << " " << b.w << "x" << b.h << " at " << x << "," << y;
    }
}

TEST(SpriteRuns, FramesThatAreNotPureBlackAndWhiteAreRefused) {
    Surface sheet(8, 4), mask(8, 4);
    mask.Fill(0x00FFFFFFu);
    SpriteRuns runs;
    EXPECT_EQ(runs.AddFrame(mask, sheet, 0, 0, 8, 4), 0) << "all clear: nothing to draw, but fine";
    mask.Row(1)[2] = 0x00808080u;  // a grey mask pixel blends: only the mask draws it right
    EXPECT_EQ(runs.AddFrame(mask, sheet, 0, 0, 8, 4), -1);
    EXPECT_EQ(runs.AddFrame(mask, sheet, 4, 0, 4, 4), 1) << "a frame beside it is not affected";
    mask.Row(1)[2] = 0x00FFFFFFu;
    sheet.Row(3)[5] = 0x00010203u;  // colour under a clear mask pixel would be ORed in
    EXPECT_EQ(runs.AddFrame(mask, sheet, 0, 0, 8, 4), -1);
    EXPECT_EQ(runs.Frames(), 2);
    EXPECT_EQ(runs.Pixels(), 0u) << "a refused frame leaves nothing behind";
    Surface empty;
    EXPECT_EQ(runs.AddFrame(empty, empty, 0, 0, 8, 4), -1);
}

TEST(SpriteRuns, AColourTableOf256IsKeptAndFramesPastItGoThroughTheMask) {
    // 20 x 20 pixels, every one drawn and of its own colour: each half of the picture
    // has 200 colours, so the second half cannot join the first in one table.
    Surface sheet(20, 20), mask(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) sheet.Row(y)[x] = 0x00010000u * static_cast<uint32_t>(y) + 0x0101u * x + 1u;
    SpriteRuns runs;
    ASSERT_EQ(runs.AddFrame(mask, sheet, 0, 0, 20, 10), 0);
    EXPECT_EQ(runs.Colours(), 200);
    EXPECT_EQ(runs.AddFrame(mask, sheet, 0, 10, 20, 10), -1) << "200 more colours do not fit";
    EXPECT_EQ(runs.Colours(), 200) << "a refused frame adds no colours";
    EXPECT_EQ(runs.Pixels(), 200u);
    ASSERT_EQ(runs.AddFrame(mask, sheet, 0, 10, 20, 2), 1) << "40 more fit";
    runs.FinishAdding();
    // Frames added after the arrays were trimmed find the table's colours again.
    ASSERT_EQ(runs.AddFrame(mask, sheet, 5, 0, 10, 12), 2);
    EXPECT_EQ(runs.Colours(), 240);
    const struct { int index, sx, sy, w, h; } drawn[] = {{0, 0, 0, 20, 10}, {1, 0, 10, 20, 2}, {2, 5, 0, 10, 12}};
    for (const auto& d : drawn)
        for (const auto& [x, y] : Placements(d.w, d.h))
            EXPECT_TRUE(SameAsMaskedBlit(runs, d.index, mask, sheet, d.sx, d.sy, d.w, d.h, x, y))
                << "frame " << d.index << " at " << x << "," << y;
}
