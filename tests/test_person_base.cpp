#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "people/person.h"
#include "platform/debug_log.h"
#include "scene_fixture.h"

namespace {
std::vector<std::string> gLog;
void Record(const char* text) { gLog.push_back(text); }

// A bare person of the base class, so the tests see only the shared operations.
struct Walker : CPerson {
    Walker(float x, float y, WorldView* v) : CPerson(x, y, 1, v) { Init(); }
};

struct FootprintFixture {
    SceneFixture f;
    Walker p;
    explicit FootprintFixture(Settings s) : f(200, 200, 1, true, s), p(100.7f, 50.2f, &f.world->view) {
        f.Clear();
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
    const int expect[4] = {100, 50, 100, 50};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.drawRect[i], expect[i]);
        EXPECT_EQ(p.eraseRect[i], expect[i]);
    }
    EXPECT_EQ(p.state, kStateIdle);
    EXPECT_EQ(p.target, -1);
    EXPECT_EQ(p.footprints, 1);
    EXPECT_NEAR(p.dirX * p.dirX + p.dirY * p.dirY, 1.0f, 1e-5);
    f.backBuffer.Fill(0xABCDEF);
    f.background.Fill(0);
    int rect[4];
    p.Erase(rect);  // an empty rectangle: nothing copied
    EXPECT_EQ(f.backBuffer.GetPixel(100, 50), 0xABCDEFu);
    EXPECT_EQ(rect[2], 100);
}

TEST(PersonBase, FootprintPlacementAndAlternation) {
    Settings s;
    s.showPlinth = 0;
    FootprintFixture t(s);
    t.f.background.Fill(MakeColour(255, 255, 255));
    t.p.LeaveFootprint();
    const int marked[4][2] = {{96, 59}, {97, 59}, {96, 60}, {97, 60}};
    for (const auto& m : marked) EXPECT_EQ(t.f.background.GetPixel(m[0], m[1]), MakeColour(212, 212, 212));
    EXPECT_EQ(t.f.background.GetPixel(98, 59), 0xFFFFFFu);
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

TEST(PersonBase, DrawMasksAndWarnsOnBadFrame) {
    SceneFixture f(200, 200);
    f.Clear();
    Walker p(100, 100, &f.world->view);
    f.world->frames[5] = {17, 27, 0, 0};
    p.frame = 5;
    f.backBuffer.Fill(MakeColour(1, 2, 3));
    int rect[4];
    p.Draw(rect);
    EXPECT_EQ(rect[0], 92);
    EXPECT_EQ(rect[1], 87);
    EXPECT_EQ(rect[2], 109);
    EXPECT_EQ(rect[3], 114);
    EXPECT_EQ(f.backBuffer.GetPixel(92, 87), 0xFFFFFFu);          // sprite pixel (mask black)
    EXPECT_EQ(f.backBuffer.GetPixel(105, 100), MakeColour(1, 2, 3));  // transparent (mask white)

    f.world->view.indexedColour = 1;  // opaque on an 8-bit display
    p.Draw(rect);
    EXPECT_EQ(f.backBuffer.GetPixel(105, 100), 0u);

    gLog.clear();
    SetDebugLogListener(Record);
    p.frame = f.world->frameCount;
    p.Draw(rect);
    SetDebugLogListener(nullptr);
    ASSERT_EQ(gLog.size(), 1u);
    EXPECT_EQ(gLog[0], "Sprite Warning!\n");
    EXPECT_EQ(p.frame, 0);
}
