// The effect base: a fresh effect's rectangles, erasing, drawing and its warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug_log.h"
#include "scene_fixture.h"

TEST(EffectBase, FreshEffectCoversOnePixelAndErasesIt) {
    EmptyScene f;
    f.background.Fill(MakeColour(10, 20, 30));
    CProjectile* e = f.AddEffect(kEffectFireTrail, 100.7f, 50.2f, 0, 0, 0, 0);
    EXPECT_EQ(e->age, 0);
    const int expected[4] = {100, 50, 101, 51};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e->drawRect[i], expected[i]);
        EXPECT_EQ(e->eraseRect[i], expected[i]);
    }
    int rect[4];
    e->Erase(rect);
    EXPECT_EQ(f.backBuffer.GetPixel(100, 50), MakeColour(10, 20, 30));
    EXPECT_EQ(f.backBuffer.GetPixel(101, 50), 0u);
    EXPECT_EQ(f.backBuffer.GetPixel(100, 51), 0u);

    // Negative positions truncate toward zero.
    CProjectile* left = f.AddEffect(kEffectFireTrail, -0.5f, -1.5f, 0, 0, 0, 0);
    EXPECT_EQ(left->drawRect[0], 0);
    EXPECT_EQ(left->drawRect[1], -1);
    left->Draw(rect);
    EXPECT_EQ(rect[0], -5);  // 10 x 10 fixture frame centred on (0, -1)
    EXPECT_EQ(rect[1], -6);
}

TEST(EffectBase, IndexedColourDrawsOpaqueRectangles) {
    EmptyScene f;
    f.world->frames[834] = {12, 12, 0, 0};  // the white square and two columns of black sheet
    f.world->view.indexedColour = 1;
    f.backBuffer.Fill(MakeColour(50, 50, 50));
    CProjectile* e = f.AddEffect(kEffectGroundFire, 100, 100, 0, 0, 0, 0);
    int rect[4];
    e->Draw(rect);
    EXPECT_EQ(f.backBuffer.GetPixel(94, 94), 0xFFFFFFu);
    EXPECT_EQ(f.backBuffer.GetPixel(105, 105), 0u);  // the sheet's black is copied as well
}

TEST(EffectBase, FrameOutsideTheTableDrawsNothing) {
    EmptyScene f;
    f.backBuffer.Fill(MakeColour(1, 2, 3));
    for (int frame : {kSpriteFrameCount, kSpriteFrameCapacity + 100000, -1}) {
        CProjectile* e = f.AddEffect(kEffectFireTrail, 100, 100, 0, 0, 0, 0);
        e->frame = frame;
        int rect[4];
        e->CProjectile::Draw(rect);
        EXPECT_EQ(rect[2] - rect[0], 0) << frame;
    }
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(f.backBuffer.GetPixel(x, y), MakeColour(1, 2, 3));
}

namespace {
std::vector<std::string> gEffectLog;
void RecordEffectLog(const char* text) { gEffectLog.push_back(text); }
}  // namespace

TEST(EffectBase, WarnsOfOverRunAndOfHugeSpritesOnlyWhenTheyTouchTheScreen) {
    // The size warning is sent only for a sprite that passes the on-screen test, so it
    // shows where that test's edges lie: touching an edge exactly counts as on screen.
    struct Case {
        int width, height;
        float x, y;
        bool warned;
    };
    const Case cases[] = {
        {640, 240, 500, 400, false},  // the largest size without a warning
        {641, 10, 500, 400, true},   {10, 241, 500, 400, true}, {642, 10, -321, 400, true},  // right edge = 0
        {642, 10, -322, 400, false},                                                         // right edge = -1
        {642, 10, 1345, 400, true},                                                          // left edge = W
        {642, 10, 1346, 400, false},                                                         // left edge = W + 1
        {10, 242, 500, -121, true},                                                          // bottom edge = 0
        {10, 242, 500, -122, false}, {10, 242, 500, 889, true},                              // top edge = H
        {10, 242, 500, 890, false},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        f.world->frames[900] = {c.width, c.height, 0, 0};
        f.backBuffer.Fill(MakeColour(1, 2, 3));
        CProjectile* e = f.AddEffect(kEffectFireTrail, c.x, c.y, 0, 0, 0, 0);
        e->frame = 900;
        const int erase[4] = {5, 5, 12, 9};
        std::copy(erase, erase + 4, e->eraseRect);
        gEffectLog.clear();
        SetDebugLogListener(RecordEffectLog);
        int rect[4];
        e->CProjectile::Draw(rect);
        SetDebugLogListener(nullptr);
        const auto label = testing::Message() << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
        // The rectangle is returned whether or not anything was drawn.
        const int left = static_cast<int>(c.x) - c.width / 2, top = static_cast<int>(c.y) - c.height / 2;
        EXPECT_EQ(rect[0], left) << label;
        EXPECT_EQ(rect[1], top) << label;
        EXPECT_EQ(rect[2], left + c.width) << label;
        EXPECT_EQ(rect[3], top + c.height) << label;
        if (c.warned) {
            ASSERT_EQ(gEffectLog.size(), 1u) << label;
            EXPECT_EQ(gEffectLog[0], "*CProjectile: Projectile Draw size warning. Type 7, size 7,4\n") << label;
        } else {
            EXPECT_TRUE(gEffectLog.empty()) << label;
        }
        if (c.x == 500 && c.y == 400) {
            // Drawn all the same: the sheet's white corner lands at the top-left.
            EXPECT_EQ(f.backBuffer.GetPixel(left + 1, top + 1), 0xFFFFFFu) << label;
        }
    }

    // The over-run message is for a frame above the table's count; it does not stop the draw.
    struct FrameCase {
        int frame;
        bool overRun;
    };
    EmptyScene f;
    for (const FrameCase& c : {FrameCase{kSpriteFrameCount - 1, false}, FrameCase{kSpriteFrameCount, false},
                               FrameCase{kSpriteFrameCount + 1, true}}) {
        CProjectile* e = f.AddEffect(kEffectFireTrail, 100, 100, 0, 0, 0, 0);
        e->frame = c.frame;
        gEffectLog.clear();
        SetDebugLogListener(RecordEffectLog);
        int rect[4];
        e->CProjectile::Draw(rect);
        SetDebugLogListener(nullptr);
        EXPECT_EQ(gEffectLog, c.overRun ? std::vector<std::string>{"*CProjectile: Sprite over-run error\n"}
                                        : std::vector<std::string>{})
            << "frame " << c.frame;
    }
}
