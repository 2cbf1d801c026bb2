/*
 * Runs single ticks of the world on small scenes and checks the fields and pixels they leave:
 * redraw area, counters, replacement of the dead, tribe counts and darkening of the background.
 * Each test builds a SceneFixture, sets world fields, surfaces or settings directly, calls Tick
 * and reads the results back. Settings are filled in before the fixture that receives them is
 * built.
 */
#include <gtest/gtest.h>

#include "people/person.h"
#include "scene_fixture.h"

TEST(FrameLoop, FirstTickRedrawsEverything) {
    SceneFixture f(320, 240);
    f.background.Fill(MakeColour(9, 9, 9));
    f.world->Tick();
    // The first tick uses up fullRedraw and records the whole screen as its first dirty rectangle;
    // the next must go back to smaller ones.
    EXPECT_EQ(f.world->fullRedraw, 0);
    EXPECT_EQ(f.world->dirtyRects[0].width, 320);
    EXPECT_EQ(f.screen.GetPixel(300, 200), MakeColour(9, 9, 9));
    f.world->Tick();
    EXPECT_NE(f.world->dirtyRects[0].width, 320);
}

TEST(FrameLoop, CountersCycle) {
    SceneFixture f(320, 240);
    // Sixty ticks take both counters past their wrap: tick 51 leaves tick51 at 0 and tick11 at 7.
    for (int i = 1; i <= 60; ++i) {
        f.world->Tick();
        EXPECT_EQ(f.world->tick11, i % 11);
        EXPECT_EQ(f.world->tick51, i % 51);
    }
}

TEST(FrameLoop, DeadReplacedOnlyInNormalPlayWhileShort) {
    struct Case {
        int armageddonState;
        bool replaced;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{5, false}}) {
        SceneFixture f(320, 240);
        CWorld& w = *f.world;
        w.Tick();
        w.armageddonState = c.armageddonState;
        w.armageddonCounter = 999;  // keep the sequence where it is
        w.people[10]->dead = 1;
        w.people[10]->tribe = 3;  // the newcomer is unaligned, so this tells them apart
        // Well inside the 320-wide screen, so a newcomer that kept the dead person's place would
        // fail the edge check below.
        w.people[10]->x = 100;
        w.Tick();
        if (c.replaced) {
            ASSERT_NE(w.people[10], nullptr);
            EXPECT_EQ(w.people[10]->tribe, 0);
            EXPECT_TRUE(w.people[10]->x <= 0 || w.people[10]->x > 320);
        } else {
            EXPECT_EQ(w.people[10], nullptr) << c.armageddonState;
        }
    }
}

TEST(FrameLoop, TribeCountsSkipRisingSpiritsAndUnaligned) {
    SceneFixture f(320, 240);
    CWorld& w = *f.world;
    w.people[4]->tribe = 2;
    // A spirit of tribe 2 rising in the middle of the screen, well clear of the top.
    CPerson* spirit = w.people[5];
    spirit->tribe = 2;
    spirit->state = kStateSpiritRising;
    spirit->timer = 100;
    spirit->x = 160;
    spirit->y = 120;
    spirit->vy = -2;
    w.Tick();
    ASSERT_EQ(w.people[5], spirit);  // still there, drawn this tick
    EXPECT_EQ(spirit->state, kStateSpiritRising);
    EXPECT_GT(spirit->y, 0.0f);
    EXPECT_EQ(w.tribeCounts[0], 0);
    EXPECT_EQ(w.tribeCounts[2], 2);  // its Shaman and slot 4, not the spirit
    EXPECT_EQ(w.tribeMembers, 5);
}

TEST(Darkening, TowardBlackAndTowardPicture) {
    struct Case {
        const char* what;
        int showPlinth;
        int round61;
        uint32_t start, tile, desktop, after;
    };
    // With the plinth shown, the expected values close a twentieth of the gap in each channel, cut
    // to a whole number: 200 toward 0 loses 10, 50 loses 2 and 19 loses nothing. In the round 40
    // row the tile equals the start colour, so only the desktop picture can move a pixel.
    const Case cases[] = {
        {"to black", 0, 0, MakeColour(200, 100, 50), 0, 0, MakeColour(181, 90, 45)},
        {"to black, 1 stays 0", 0, 0, MakeColour(1, 0, 1), 0, 0, MakeColour(0, 0, 0)},
        {"to tile", 1, 0, MakeColour(200, 100, 50), 0, 0xFFFFFF, MakeColour(190, 95, 48)},
        {"within 19 never moves", 1, 0, MakeColour(19, 19, 19), 0, 0xFFFFFF, MakeColour(19, 19, 19)},
        {"round 40 uses the desktop", 1, 40, MakeColour(0, 0, 0), MakeColour(0, 0, 0), MakeColour(200, 200, 200),
         MakeColour(10, 10, 10)},
    };
    for (const Case& c : cases) {
        Settings s;
        s.showPlinth = c.showPlinth;
        s.darkenAmount = 1;
        SceneFixture f(4, 4, 3, true, s);
        f.Clear();
        // A full redraw would copy the whole background and could hide a darkened pixel that was
        // not itself sent to the screen.
        f.world->fullRedraw = 0;
        f.world->round61 = c.round61;
        f.background.Fill(c.start);
        f.plinth.Fill(c.tile);
        f.desktop.Fill(c.desktop);
        f.world->Tick();
        // Ten random pixels darkened once (unless one was hit twice): find a changed one.
        int changed = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const uint32_t p = f.background.GetPixel(x, y);
                if (p == c.start) continue;
                if (p == c.after) {
                    ++changed;
                    EXPECT_EQ(f.screen.GetPixel(x, y), p) << c.what;
                }
            }
        if (c.after != c.start)
            EXPECT_GT(changed, 0) << c.what;
        else
            EXPECT_EQ(changed, 0) << c.what;
    }
}

TEST(Darkening, ZeroAndHugeAmounts) {
    Settings s;
    s.darkenAmount = 0;
    SceneFixture f(32, 32, 3, true, s);
    f.Clear();
    f.background.Fill(0xFFFFFF);
    f.world->Tick();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(f.background.GetPixel(x, y), 0xFFFFFFu);
    s.darkenAmount = 2147483647;  // bounded: the tick still returns
    SceneFixture g(32, 32, 3, true, s);
    g.world->Tick();
    SUCCEED();
}
