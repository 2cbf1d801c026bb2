#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "people/person.h"
#include "platform/debug_log.h"
#include "scene_fixture.h"
#include "world/geometry.h"

namespace {
// Global because the listener is a plain function with no state of its own; the test that listens
// clears it first.
std::vector<std::string> gLog;
void Record(const char* text) { gLog.push_back(text); }

// A bare person of the base class, so the tests see only the shared operations.
struct Walker : CPerson {
    // Init runs inside the constructor and takes the random numbers, so a seed must be set before
    // a Walker is made.
    Walker(float x, float y, WorldView* v) : CPerson(x, y, 1, v) { Init(); }
};

struct FootprintFixture {
    // Declared before p, since p is built with the address of the scene's view and the scene must
    // outlive the person.
    SceneFixture f;
    Walker p;
    explicit FootprintFixture(Settings s) : f(200, 200, 1, true, s), p(100.7f, 50.2f, &f.world->view) {
        f.Clear();
        // Replaces the random facing and toggle from Init: facing down the screen, moving, on an
        // even tick, with the first print on the -1 side.
        p.dirX = 0;
        p.dirY = 1;
        p.speed = 2;
        p.toggle = 0;
        p.footSide = -1;
    }
};
}  // namespace

TEST(PersonBase, FreshRecord) {
    SceneFixture f(200, 200);
    Walker p(100.7f, 50.2f, &f.world->view);
    // The position (100.7, 50.2) is cut to whole pixels. Left equals right and top equals bottom,
    // so there is nothing to erase before the first Draw.
    const int expect[4] = {100, 50, 100, 50};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.drawRect[i], expect[i]);
        EXPECT_EQ(p.eraseRect[i], expect[i]);
    }
    EXPECT_EQ(p.state, kStateIdle);
    EXPECT_EQ(p.target, -1);
    EXPECT_EQ(p.footprints, 1);
    // The facing is random, so only its unit length can be checked.
    EXPECT_NEAR(p.dirX * p.dirX + p.dirY * p.dirY, 1.0f, 1e-5);
    // Different colours on the two surfaces make a copy by Erase visible.
    f.backBuffer.Fill(0xABCDEF);
    f.background.Fill(0);
    int rect[4];
    p.Erase(rect);  // an empty rectangle: nothing copied
    EXPECT_EQ(f.backBuffer.GetPixel(100, 50), 0xABCDEFu);
    EXPECT_EQ(rect[2], 100);
}

TEST(PersonBase, InitDrawsFacingThenCycleToggleAndAnim) {
    // Each case puts the one draw of 32767 (the top value RandomInt can reach) at one
    // position of the four; only the field fed by that draw may reach its top value.
    struct Case {
        int position;  // 0 facing, 1 cycle, 2 toggle, 3 anim
        int cycle, toggle, anim;
    };
    // -1 marks a field whose draw is not the top one, so it must stay below its top value. With
    // position 1, cycle is 10, toggle is below 2 and anim is below 4.
    const Case cases[] = {{1, 10, -1, -1}, {2, -1, 2, -1}, {3, -1, -1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The search replays the four draws Init makes and accepts a seed only when the top value
        // falls at c.position and nowhere else in the four.
        const uint32_t seed = FindSeed([&] {
            int top = 0;
            bool ok = true;
            for (int k = 0; k < 4; ++k) {
                const bool isTop = Rand15() == 32767;
                ok = ok && isTop == (k == c.position);
                top += isTop;
            }
            return ok && top == 1;
        });
        // Scene first, seed second: random numbers taken while building the scene would otherwise
        // shift Init's four draws.
        SceneFixture f(200, 200);
        SeedRandom(seed);
        Walker p(50, 50, &f.world->view);
        if (c.cycle >= 0)
            EXPECT_EQ(p.cycle, c.cycle);
        else
            EXPECT_LT(p.cycle, 10);
        if (c.toggle >= 0)
            EXPECT_EQ(p.toggle, c.toggle);
        else
            EXPECT_LT(p.toggle, 2);
        if (c.anim >= 0)
            EXPECT_EQ(p.anim, c.anim);
        else
            EXPECT_LT(p.anim, 4);
    }
}

TEST(PersonBase, UpdateAdvancesCountersAndKeepsTheDrawnRectangleForErase) {
    struct Case {
        int cycle, toggle, timer;
        int cycleAfter, toggleAfter, timerAfter;
    };
    // Cycle wraps from 10 to 0, toggle flips between 0 and 1, and timer counts down and stops at
    // 0.
    const Case cases[] = {
        {3, 0, 5, 4, 1, 4}, {10, 1, 1, 0, 0, 0}, {0, 2, 0, 1, 0, 0},  // a toggle that started at 2 comes back to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycle << " " << c.toggle << " " << c.timer);
        SceneFixture f(200, 200);
        f.Clear();
        Walker p(50, 50, &f.world->view);
        p.cycle = c.cycle;
        p.toggle = c.toggle;
        p.timer = c.timer;
        p.frame = 3;
        int rect[4];
        // Draw has to come first: it sets the rectangle that Update then hands over to eraseRect.
        p.Draw(rect);
        p.Update();
        EXPECT_EQ(p.cycle, c.cycleAfter);
        EXPECT_EQ(p.toggle, c.toggleAfter);
        EXPECT_EQ(p.timer, c.timerAfter);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p.eraseRect[i], rect[i]);
    }
}

TEST(PersonBase, FootprintPlacementAndAlternation) {
    Settings s;
    s.showPlinth = 0;
    FootprintFixture t(s);
    t.f.background.Fill(MakeColour(255, 255, 255));
    t.p.LeaveFootprint();
    // The print point lies 3 to the side and 10 ahead of the whole-pixel position: (100 - 3, 50 +
    // 10) = (97, 60). The 2 by 2 mark ends there, covering columns 96 to 97 and rows 59 to 60.
    // White darkens to 255 / 1.2, cut to 212.
    const int marked[4][2] = {{96, 59}, {97, 59}, {96, 60}, {97, 60}};
    for (const auto& m : marked) EXPECT_EQ(t.f.background.GetPixel(m[0], m[1]), MakeColour(212, 212, 212));
    EXPECT_EQ(t.f.background.GetPixel(98, 59), 0xFFFFFFu);
    // The side flips after a print, so the next point is 100 + 3 = 103 and its mark covers columns
    // 102 to 103.
    EXPECT_EQ(t.p.footSide, 1);
    t.p.LeaveFootprint();  // the next one lies 3 pixels to the other side
    EXPECT_EQ(t.f.background.GetPixel(103, 59), MakeColour(212, 212, 212));
    EXPECT_EQ(t.f.background.GetPixel(102, 60), MakeColour(212, 212, 212));
}

TEST(PersonBase, FootprintConditions) {
    struct Case {
        const char* what;
        float x;
        int state;
        float speed;
        int toggle;
        int footprints;
        int amount;
        bool marks;
    };
    // Each later case changes one field of the first. At x = 200 the person is just past the last
    // column, but the print falls on columns 196 to 197, so it still marks.
    const Case cases[] = {
        {"moving", 100, kStateWandering, 2, 0, 1, 100, true},
        {"at x = W", 200, kStateWandering, 2, 0, 1, 100, true},
        {"left of the screen", -0.1f, kStateWandering, 2, 0, 1, 100, false},
        {"standing", 100, kStateWandering, 0, 0, 1, 100, false},
        {"odd tick", 100, kStateWandering, 2, 1, 1, 100, false},
        {"pen up", 100, kStateWandering, 2, 0, 0, 100, false},
        {"amount 0", 100, kStateWandering, 2, 0, 1, 0, false},
        {"knocked back", 100, kStateKnockedBack, 2, 0, 1, 100, false},
        {"dying", 100, kStateDying, 2, 0, 1, 100, false},
        {"rising", 100, kStateSpiritRising, 2, 0, 1, 100, false},
    };
    for (const Case& c : cases) {
        Settings s;
        s.showPlinth = 0;
        // Set before the fixture is built, because the scene takes its settings in the
        // constructor.
        s.footprintAmount = c.amount;
        FootprintFixture t(s);
        t.f.background.Fill(0xFFFFFF);
        t.p.x = c.x;
        t.p.state = c.state;
        t.p.speed = c.speed;
        t.p.toggle = c.toggle;
        t.p.footprints = c.footprints;
        t.p.LeaveFootprint();
        bool changed = false;
        // The whole surface is scanned, so a print in an unexpected place counts too.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) changed |= t.f.background.GetPixel(x, y) != 0xFFFFFFu;
        EXPECT_EQ(changed, c.marks) << c.what;
    }
}

TEST(PersonBase, FootprintColours) {
    struct Case {
        const char* what;
        int plinth;
        int state;
        uint32_t before, goal, after;
    };
    // The step toward the picture is about a quarter: 255 / 3.96 = 64. Path walkers ignore the
    // goal and shift by 25 toward pure red: black gains 25 red, while white keeps red at 255 and
    // drops green and blue to 230.
    const Case cases[] = {
        {"to black: 255 / 1.2", 0, kStateWandering, MakeColour(255, 0, 255), 0, MakeColour(212, 0, 212)},
        {"to picture: 0 toward 255", 1, kStateWandering, 0, 0xFFFFFF, MakeColour(64, 64, 64)},
        {"path walker on black", 0, kStateWalkingPath, 0, 0, MakeColour(25, 0, 0)},
        {"path walker on white", 1, kStateWalkingPath, 0xFFFFFF, 0, MakeColour(255, 230, 230)},
    };
    for (const Case& c : cases) {
        Settings s;
        s.showPlinth = c.plinth;
        FootprintFixture t(s);
        t.f.background.Fill(c.before);
        t.f.plinth.Fill(c.goal);
        t.p.state = c.state;
        t.p.LeaveFootprint();
        EXPECT_EQ(t.f.background.GetPixel(97, 60), c.after) << c.what;  // inside both footprint sizes
    }
}

TEST(PersonBase, FootprintGoalIsTheTiledPictureThenTheDesktop) {
    // A person at (500.7, 190.2) facing down: its footprint covers (496..497, 199..200),
    // and the tiled picture is sampled once, at the wrapped point (100 - 3, 50 + 10).
    // Grey 100 moves a quarter of the way (1 / 3.96) toward the goal: 75 toward black,
    // 125 toward 200, 139 toward white.
    struct Case {
        int round61;
        int expected[4];  // (496, 199), (497, 199), (496, 200), (497, 200)
    };
    // At 39 the four pixels share one sample: 100 - 100 / 3.96 = 75. At 40 each pixel reads the
    // desktop at its own place, so only (496, 199), black there, goes to 75 and the others to 100
    // + 100 / 3.96 = 125.
    const Case cases[] = {
        {39, {75, 75, 75, 75}},     // toward the one black point of the tiled picture
        {40, {75, 125, 125, 125}},  // toward the desktop, pixel by pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round61);
        SceneFixture f(600, 300);
        f.Clear();
        f.world->round61 = c.round61;
        f.background.Fill(MakeColour(100, 100, 100));
        f.plinth.Fill(0xFFFFFF);
        // A single black point among white tells the right sample (75) from a wrong one (139).
        f.plinth.SetPixel(97, 60, 0);
        f.desktop.Fill(0xFFFFFF);
        const int marked[4][2] = {{496, 199}, {497, 199}, {496, 200}, {497, 200}};
        for (const auto& m : marked) f.desktop.SetPixel(m[0], m[1], MakeColour(200, 200, 200));
        f.desktop.SetPixel(496, 199, 0);
        Walker p(500.7f, 190.2f, &f.world->view);
        p.dirX = 0;
        p.dirY = 1;
        p.speed = 2;
        p.toggle = 0;
        p.footSide = -1;
        p.LeaveFootprint();
        for (int k = 0; k < 4; ++k) {
            const int v = c.expected[k];
            EXPECT_EQ(f.background.GetPixel(marked[k][0], marked[k][1]), MakeColour(v, v, v)) << k;
        }
    }
}

TEST(PersonBase, FootprintsTowardADarkTileNeverLightenNearItsSeams) {
    // Dark background, dark tile picture: footprints toward the tile change nothing. The
    // sample point lies beside the feet, past the repeating part's right or bottom edge
    // for walkers near the tile's seams; it must wrap inside the 400 x 140 that repeats.
    struct Case {
        float x, y, dirX, dirY;
    };
    const Case cases[] = {
        {399.5f, 60.5f, 0, 1},    // facing down: 3 pixels right of the last tile column
        {0.5f, 60.5f, 0, -1},     // facing up: 3 pixels left of the first
        {150.5f, 139.5f, 1, 0},   // facing right: 13 rows below the tile's last repeating row
        {150.5f, 279.5f, -1, 0},  // the next row of tiles down
        {799.5f, 419.5f, 0.7071f, 0.7071f},
    };
    const uint32_t dark = MakeColour(20, 24, 28);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Settings s;
        s.footprintAmount = 100;
        SceneFixture f(1000, 600, 1, true, s);
        f.Clear();
        f.world->round61 = 0;
        f.background.Fill(dark);
        f.plinth.Fill(dark);
        Walker p(c.x, c.y, &f.world->view);
        p.dirX = c.dirX;
        p.dirY = c.dirY;
        p.speed = 2;
        p.toggle = 0;
        for (int k = 0; k < 40; ++k) p.LeaveFootprint();  // both sides, many times over
        int lighter = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 1000; ++x) lighter += f.background.GetPixel(x, y) != dark;
        EXPECT_EQ(lighter, 0);
    }
}

TEST(PersonBase, DrawMasksAndWarnsOnBadFrame) {
    SceneFixture f(200, 200);
    f.Clear();
    Walker p(100, 100, &f.world->view);
    // 17 wide and 27 high, centred on (100, 100) with the halves cut to 8 and 13: left 92 and top
    // 87, then right 92 + 17 = 109 and bottom 87 + 27 = 114, both exclusive.
    f.world->frames[5] = {17, 27, 0, 0};
    p.frame = 5;
    f.backBuffer.Fill(MakeColour(1, 2, 3));
    int rect[4];
    p.Draw(rect);
    EXPECT_EQ(rect[0], 92);
    EXPECT_EQ(rect[1], 87);
    EXPECT_EQ(rect[2], 109);
    EXPECT_EQ(rect[3], 114);
    EXPECT_EQ(f.backBuffer.GetPixel(92, 87), 0xFFFFFFu);              // sprite pixel (mask black)
    EXPECT_EQ(f.backBuffer.GetPixel(105, 100), MakeColour(1, 2, 3));  // transparent (mask white)

    f.world->view.indexedColour = 1;  // opaque on an 8-bit display
    p.Draw(rect);
    EXPECT_EQ(f.backBuffer.GetPixel(105, 100), 0u);

    gLog.clear();
    SetDebugLogListener(Record);
    // frameCount is one past the last valid frame; Draw must warn once and put frame back to 0.
    p.frame = f.world->frameCount;
    p.Draw(rect);
    // Removed before the assertions, since a failed ASSERT leaves the test at once and would keep
    // Record installed.
    SetDebugLogListener(nullptr);
    ASSERT_EQ(gLog.size(), 1u);
    EXPECT_EQ(gLog[0], "Sprite Warning!\n");
    EXPECT_EQ(p.frame, 0);
}
