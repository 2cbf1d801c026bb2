// The shipped pictures and the frame table that describes the sprite sheet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/resources.h"
#include "platform/surface.h"
#include "world/sprite_atlas.h"
#include "world/sprite_frames.h"

namespace {

// Colours are compared as whole 32-bit values, so a mask pixel of 0x010101 counts as neither black
// nor white.
constexpr uint32_t kBlack = 0x000000u;
constexpr uint32_t kWhite = 0xFFFFFFu;

// Frames that no person or effect ever asks for: those between the named runs (the
// sparkle of colour 0 ends on the ground fire's frame, so that one is drawn).
bool NobodyDraws(int f) {
    return f == kFrameGlowFirst - 1 || f == kFrameGroundFireFirst + 1 ||
           (f >= kFrameSparkleFirst[3] + kFrameSparkleCount[3] && f < kFrameFlameFirst) ||
           (f >= kFrameVillagerWaveFirst[3] + kFrameVillagerWaveCount && f < kFrameBurstFirst) ||
           f == kSpriteFrameCount - 1;
}

// Loads the sheet and its mask once for the whole suite, because the tests only read them. A test
// that changed a pixel would change it for the tests that run after it.
class ArtSheet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sheet = new Surface();
        mask = new Surface();
        LoadBitmapResource("IDB_ZUROVAZE", sheet);
        LoadBitmapResource("IDB_ZUROVAZEMASK", mask);
    }
    // The pointers go back to null after the delete, so nothing is left pointing at freed surfaces
    // when the suite ends.
    static void TearDownTestSuite() {
        delete sheet;
        delete mask;
        sheet = mask = nullptr;
    }
    static Surface* sheet;  // the sprite sheet as the saver loads it
    static Surface* mask;   // its transparency mask
};
Surface* ArtSheet::sheet = nullptr;
Surface* ArtSheet::mask = nullptr;

}  // namespace

TEST(ArtPictures, EveryPictureDecodesAtItsSize) {
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {
        {"IDB_ZUROVAZE", 640, 1277},
        {"IDB_ZUROVAZEMASK", 640, 1277},
        {"IDB_PLINTH2", 400, 150},
        {"157", 400, 150},
        {"146", 54, 89},
    };
    // Each picture gets its own Surface, so a size left over from the previous one cannot satisfy
    // the checks. A picture that fails to load ends the test at once.
    for (const Case& c : cases) {
        Surface s;
        ASSERT_TRUE(LoadBitmapResource(c.name, &s)) << c.name;
        EXPECT_EQ(s.Width(), c.width) << c.name;
        EXPECT_EQ(s.Height(), c.height) << c.name;
    }
}

TEST(ArtPictures, TileIsDarkNearlyGreyAndRepeatsAcrossItsEdges) {
    Surface tile;
    ASSERT_TRUE(LoadBitmapResource("IDB_PLINTH2", &tile));
    // Sums per channel, with red in the lowest byte, then green and blue. The picture is 150 rows
    // tall, but just the first 140 are measured, and row 139 is treated as the one that meets row
    // 0 again.
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 400; ++x) {
            const uint32_t c = tile.GetPixel(x, y);
            sum[0] += c & 0xFF;
            sum[1] += (c >> 8) & 0xFF;
            sum[2] += (c >> 16) & 0xFF;
        }
    const double n = 400.0 * 140.0;
    EXPECT_NEAR(sum[0] / n, 70.0, 6.0);
    EXPECT_NEAR(sum[1] / n, 70.0, 6.0);
    EXPECT_NEAR(sum[2] / n, 60.0, 6.0);

    // Across the wrap (column 399 to 0, row 139 to 0) the picture changes no more than
    // between ordinary neighbours, so the tiling shows no seam.
    auto step = [&](int x0, int y0, int x1, int y1) {
        // Adds up the absolute differences of the three channels, so the result runs from 0 to
        // 765. For example, (70, 70, 60) against (72, 69, 60) gives 2 + 1 + 0 = 3.
        const uint32_t a = tile.GetPixel(x0, y0), b = tile.GetPixel(x1, y1);
        int d = 0;
        for (int k = 0; k < 24; k += 8)
            d += std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF));
        return d;
    };
    // The ordinary step is sampled at one pair of columns in the middle, 198 and 199, over 140
    // rows. wrapY has 400 samples instead, hence the different divisors below.
    double inner = 0, wrapX = 0, wrapY = 0;
    for (int y = 0; y < 140; ++y) {
        inner += step(198, y, 199, y);
        wrapX += step(399, y, 0, y);
    }
    for (int x = 0; x < 400; ++x) wrapY += step(x, 139, x, 0);
    // The limits compare averages: if ordinary neighbours differ by 10, the wrap may differ by
    // less than 24. The added 4 keeps the test from failing on a very smooth picture, where twice
    // almost nothing would leave no room.
    EXPECT_LT(wrapX / 140, 2.0 * inner / 140 + 4);
    EXPECT_LT(wrapY / 400, 2.0 * inner / 140 + 4);
}

TEST(ArtFrames, RowsTheSaverReliesOnAreExact) {
    struct Row {
        int frame;
        SpriteFrame want;
    };
    // Each row gives the frame number, then width, height, sheetX and sheetY. Frame 40, for
    // instance, is 17 x 26 pixels with its top left corner at (105, 28).
    const Row rows[] = {
        {0, {17, 27, 1, 0}},       {1, {19, 27, 20, 0}},      {40, {17, 26, 105, 28}},     {200, {21, 35, 1, 163}},
        {345, {12, 36, 420, 310}}, {719, {23, 46, 1, 757}},   {819, {4, 5, 0, 945}},       {897, {21, 29, 1, 951}},
        {1057, {18, 28, 0, 1101}}, {1173, {26, 29, 1, 1246}}, {1179, {310, 140, 2, 1276}},
    };
    for (const Row& r : rows) {
        const SpriteFrame& f = kSpriteFrames[r.frame];
        EXPECT_EQ(f.width, r.want.width) << "frame " << r.frame;
        EXPECT_EQ(f.height, r.want.height) << "frame " << r.frame;
        EXPECT_EQ(f.sheetX, r.want.sheetX) << "frame " << r.frame;
        EXPECT_EQ(f.sheetY, r.want.sheetY) << "frame " << r.frame;
    }
}

TEST(ArtFrames, GroupsHaveTheirHeights) {
    struct Group {
        int first, last, minHeight, maxHeight;
    };
    // Both ends of a range are included. Frames 344 and 1179 belong to no group, so their heights
    // are not checked here.
    const Group groups[] = {
        {0, 199, 26, 27},   {200, 343, 35, 39}, {345, 350, 36, 36},  {351, 494, 35, 39},   {495, 718, 29, 29},
        {719, 818, 46, 46}, {819, 896, 5, 5},   {897, 1056, 29, 29}, {1057, 1172, 28, 28}, {1173, 1178, 29, 29},
    };
    for (const Group& g : groups)
        for (int f = g.first; f <= g.last; ++f) {
            EXPECT_GE(kSpriteFrames[f].height, g.minHeight) << "frame " << f;
            EXPECT_LE(kSpriteFrames[f].height, g.maxHeight) << "frame " << f;
        }
}

TEST(ArtFrames, FramesLieInsideTheSheetWithoutOverlapping) {
    for (int f = 0; f < 1179; ++f) {
        const SpriteFrame& a = kSpriteFrames[f];
        ASSERT_GT(a.width, 0) << "frame " << f;
        ASSERT_GT(a.height, 0) << "frame " << f;
        EXPECT_GE(a.sheetX, 0) << "frame " << f;
        EXPECT_GE(a.sheetY, 0) << "frame " << f;
        EXPECT_LE(a.sheetX + a.width, kSheetWidth) << "frame " << f;
        EXPECT_LE(a.sheetY + a.height, kSheetHeight) << "frame " << f;
        // Starting at f + 1 compares each pair once and never a frame with itself.
        for (int g = f + 1; g < 1179; ++g) {
            const SpriteFrame& b = kSpriteFrames[g];
            // Right and bottom edges are exclusive, so frames that touch still count as apart.
            // Frame 0 starts at column 1 and is 17 wide, so it ends before column 18, and frame 1
            // may start at 20.
            const bool apart = a.sheetX + a.width <= b.sheetX || b.sheetX + b.width <= a.sheetX ||
                               a.sheetY + a.height <= b.sheetY || b.sheetY + b.height <= a.sheetY;
            EXPECT_TRUE(apart) << "frames " << f << " and " << g << " overlap";
        }
    }
    // The last block reaches past the bottom of the sheet; nothing draws it.
    EXPECT_GT(kSpriteFrames[1179].sheetY + kSpriteFrames[1179].height, kSheetHeight);
}

TEST(ArtFrames, FramesOfOneRowShareItsHeight) {
    for (int f = 1; f < 1179; ++f) {
        const SpriteFrame& a = kSpriteFrames[f - 1];
        const SpriteFrame& b = kSpriteFrames[f];
        // Comparing each frame with the one before it is enough. Because sheetY never falls and
        // sheetX rises within a row, a row that has been left cannot be returned to later.
        if (a.sheetY == b.sheetY) {
            EXPECT_EQ(a.height, b.height) << "frames " << f - 1 << " and " << f;
            EXPECT_LT(a.sheetX, b.sheetX) << "rows run left to right, frame " << f;
        } else {
            EXPECT_GT(b.sheetY, a.sheetY) << "rows run top to bottom, frame " << f;
        }
    }
}

TEST_F(ArtSheet, MaskIsPureBlackOrWhiteAndSheetIsBlackUnderWhite) {
    ASSERT_EQ(sheet->Width(), kSheetWidth);
    ASSERT_EQ(mask->Width(), kSheetWidth);
    ASSERT_EQ(sheet->Height(), kSheetHeight);
    ASSERT_EQ(mask->Height(), kSheetHeight);
    // Faults are counted and checked once after the loop, since an expectation for each of the 640
    // x 1277 pixels could flood the log.
    int badMask = 0, litUnderWhite = 0;
    for (int y = 0; y < kSheetHeight; ++y)
        for (int x = 0; x < kSheetWidth; ++x) {
            const uint32_t m = mask->GetPixel(x, y);
            if (m != kBlack && m != kWhite) ++badMask;
            if (m == kWhite && sheet->GetPixel(x, y) != kBlack) ++litUnderWhite;
        }
    EXPECT_EQ(badMask, 0);
    EXPECT_EQ(litUnderWhite, 0);
}

TEST_F(ArtSheet, EveryFrameThatIsDrawnShowsSomething) {
    // The fixture does not check its loads, so a mask of the wrong width stops the test here,
    // before any pixel is counted.
    ASSERT_EQ(mask->Width(), kSheetWidth);
    for (int f = 0; f < 1179; ++f) {
        if (NobodyDraws(f)) continue;
        const SpriteFrame& a = kSpriteFrames[f];
        // The mask decides what is opaque, not the sheet: a black sheet pixel may be a black part
        // of the figure or just the background.
        int opaque = 0;
        for (int y = a.sheetY; y < a.sheetY + a.height; ++y)
            for (int x = a.sheetX; x < a.sheetX + a.width; ++x)
                if (mask->GetPixel(x, y) == kBlack) ++opaque;
        EXPECT_GT(opaque, 0) << "frame " << f << " is empty";
    }
}

TEST_F(ArtSheet, SpritePixelsStayInsideTheirFrames) {
    // A sprite pixel outside every frame would never be drawn: the layout lost part of a picture.
    std::vector<char> covered(static_cast<size_t>(kSheetWidth) * kSheetHeight, 0);
    // Marks each frame's pixels in a row-major map with one byte per sheet pixel. Frame 1179 must
    // stay out of this loop, because its rows run past the bottom of the sheet and would index
    // beyond the end of the vector.
    for (int f = 0; f < 1179; ++f) {
        const SpriteFrame& a = kSpriteFrames[f];
        for (int y = a.sheetY; y < a.sheetY + a.height; ++y)
            for (int x = a.sheetX; x < a.sheetX + a.width; ++x) covered[static_cast<size_t>(y) * kSheetWidth + x] = 1;
    }
    int stray = 0;
    for (int y = 0; y < kSheetHeight; ++y)
        for (int x = 0; x < kSheetWidth; ++x)
            if (mask->GetPixel(x, y) == kBlack && !covered[static_cast<size_t>(y) * kSheetWidth + x]) ++stray;
    EXPECT_EQ(stray, 0);
}

namespace {

// Kinds of figure by frame number, for the contrast checks below.
enum class Figure { kNone, kVillager, kFireThrower, kShaman, kSpirit };

// Frames 719 to 818 come in blocks of 25 whose last frame is a spirit: 743, 768, 793 and 818.
// Frames in none of the ranges, such as 345 to 350 or 819 to 896, give kNone and are left out of
// the contrast count.
Figure FigureOf(int f) {
    if (f >= 719 && f <= 818) return (f - 719) % 25 == 24 ? Figure::kSpirit : Figure::kVillager;
    if (f < 200 || (f >= 495 && f <= 718) || (f >= 1146 && f <= 1172)) return Figure::kVillager;
    if ((f >= 200 && f <= 344) || (f >= 351 && f <= 494)) return Figure::kShaman;
    if (f >= 897 && f <= 1145) return Figure::kFireThrower;
    return Figure::kNone;
}

// Compares squared distances, which avoids a square root. Against (24, 26, 30) the grey (60, 60,
// 60) gives 1296 + 1156 + 900 = 3352, within 3600, so it counts as near.
bool Near(uint32_t c, int r, int g, int b) {
    const int dr = static_cast<int>(c & 0xFF) - r, dg = static_cast<int>((c >> 8) & 0xFF) - g,
              db = static_cast<int>((c >> 16) & 0xFF) - b;
    return dr * dr + dg * dg + db * db <= 60 * 60;
}

}  // namespace

TEST_F(ArtSheet, FiguresStandOutOnDarkDesktopsAndSpiritsOnWhiteWindows) {
    // Pixels within RGB distance 60 of the backdrop vanish into it. On a dark terminal
    // (24, 26, 30) at most 15 % of a kind's pixels may do so, and of a spirit's on
    // window white (245, 245, 245).
    ASSERT_EQ(mask->Width(), kSheetWidth);
    struct Count {
        int pixels = 0, vanishing = 0;
    };
    // Indexed by the value of Figure, as names is below. Slot 0 belongs to kNone and stays empty,
    // so a new kind needs a larger array, another name and a higher loop limit.
    Count counts[5];
    for (int f = 0; f < 1179; ++f) {
        const Figure kind = FigureOf(f);
        if (kind == Figure::kNone) continue;
        const SpriteFrame& a = kSpriteFrames[f];
        Count& n = counts[static_cast<int>(kind)];
        for (int y = a.sheetY; y < a.sheetY + a.height; ++y)
            for (int x = a.sheetX; x < a.sheetX + a.width; ++x) {
                // Transparent pixels are left out of both numbers, so the share depends on the
                // figure and not on how much empty space its frame has.
                if (mask->GetPixel(x, y) != kBlack) continue;
                const uint32_t c = sheet->GetPixel(x, y);
                n.pixels += 1;
                n.vanishing += kind == Figure::kSpirit ? Near(c, 245, 245, 245) : Near(c, 24, 26, 30);
            }
    }
    const char* names[] = {"", "villagers", "fire throwers", "Shamans", "spirits"};
    for (int k = 1; k < 5; ++k) {
        // Guards the division below, and also catches a kind whose frame ranges no longer hold any
        // pixels.
        ASSERT_GT(counts[k].pixels, 0) << names[k];
        EXPECT_LE(100.0 * counts[k].vanishing / counts[k].pixels, 15.0) << names[k];
    }
}

TEST(ArtPalette, ReservedEntriesAndCubeCorners) {
    unsigned char pal[256][3];
    BuildPalette(pal);
    struct Entry {
        int index;
        unsigned char r, g, b;
    };
    // Each entry is an index followed by red, green and blue. White is expected at 1, 12 and 215,
    // and black at 0, 11, 216 and 255, so a colour alone does not tell which entry it came from.
    const Entry entries[] = {
        {215, 255, 255, 255}, {181, 0, 255, 51},  {13, 103, 0, 51}, {12, 255, 255, 255},
        {1, 255, 255, 255},   {0, 0, 0, 0},       {11, 0, 0, 0},    {216, 0, 0, 0},
        {246, 99, 255, 99},   {254, 99, 255, 71}, {255, 0, 0, 0},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(pal[e.index][0], e.r) << "entry " << e.index;
        EXPECT_EQ(pal[e.index][1], e.g) << "entry " << e.index;
        EXPECT_EQ(pal[e.index][2], e.b) << "entry " << e.index;
    }
}
