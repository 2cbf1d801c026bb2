#include <gtest/gtest.h>

#include "people/person.h"
#include "scene_fixture.h"

TEST(WorldScene, StartingPeopleAndShamans) {
    SceneFixture f(1024, 768);
    CWorld& w = *f.world;
    EXPECT_EQ(f.PeopleCount(), 150);
    const float corners[4][2] = {{50, 50}, {974, 50}, {974, 718}, {50, 718}};
    // Slots 0 to 3 hold the Shamans of tribes 1 to 4, clockwise from the top left and 50 pixels
    // in: 974 is 1024 - 50 and 718 is 768 - 50.
    for (int t = 0; t < 4; ++t) {
        ASSERT_NE(w.people[t], nullptr);
        EXPECT_EQ(w.people[t]->kind, kKindShaman);
        EXPECT_EQ(w.people[t]->tribe, t + 1);
        EXPECT_EQ(w.people[t]->x, corners[t][0]);
        EXPECT_EQ(w.people[t]->y, corners[t][1]);
    }
    for (int i = 4; i < 150; ++i) {
        const CPerson* p = w.people[i];
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, kKindVillager);
        EXPECT_EQ(p->tribe, 0);
        // Just outside a corner: at or beyond an edge in both directions.
        EXPECT_TRUE(p->x <= 0 || p->x > 1024) << i;
        EXPECT_TRUE(p->y <= 0 || p->y > 768) << i;
    }
    for (int i = 150; i < kMaxPeople; ++i) EXPECT_EQ(w.people[i], nullptr);
    EXPECT_EQ(w.round11, 1);
    EXPECT_EQ(w.round61, 0);
    EXPECT_EQ(w.fullRedraw, 1);
}

TEST(WorldScene, PreviewCountAndOverfullTarget) {
    Settings s;
    s.numberOfPeople = 10;
    SceneFixture small(320, 240, 1, true, s);
    EXPECT_EQ(small.PeopleCount(), 10);
    s.numberOfPeople = 500;  // used as stored: simply fills the table
    SceneFixture big(1024, 768, 1, true, s);
    EXPECT_EQ(big.PeopleCount(), kMaxPeople);
    s.numberOfPeople = 2147483647;  // must not stall start-up
    SceneFixture huge(640, 480, 1, true, s);
    EXPECT_EQ(huge.PeopleCount(), kMaxPeople);
}

TEST(WorldScene, LineUpTablesOn1024x768) {
    SceneFixture f(1024, 768);
    struct Case {
        int tribe, slot;
        float x, y;
    };
    const Case cases[] = {{1, 0, 26.6f, 247.8f},    {1, 7, 129.1f, 152.4f}, {1, 8, 40.3f, 262.4f},
                          {1, 199, 456.2f, 503.6f}, {2, 0, 887.6f, 145.6f}, {3, 0, 1024 - 15.1f, 498.6f},
                          {4, 0, 115.1f, 610.5f}};
    for (const Case& c : cases) {
        const SlotTable& t = f.world->lineUp[c.tribe - 1];
        // Expected places are written to one decimal, so the tolerance only has to cover their
        // rounding.
        EXPECT_NEAR(t.x[c.slot], c.x, 0.06) << c.tribe << "/" << c.slot;
        EXPECT_NEAR(t.y[c.slot], c.y, 0.06) << c.tribe << "/" << c.slot;
        EXPECT_EQ(t.flag[c.slot], 0);
    }
}

TEST(WorldScene, CreatePersonSlotsAndKinds) {
    EmptyScene f(640, 480);
    CWorld& w = f.World();
    EXPECT_EQ(w.CreatePerson(kKindVillager, 10, 10, 0), 0);
    EXPECT_EQ(w.CreatePerson(kKindFireThrower, 10, 10, 3), 1);
    EXPECT_EQ(w.people[1]->kind, kKindFireThrower);
    // An unknown kind creates nothing but still names the slot it would have used.
    EXPECT_EQ(w.CreatePerson(7, 10, 10, 0), 2);
    EXPECT_EQ(w.people[2], nullptr);
    delete w.people[0];
    w.people[0] = nullptr;
    EXPECT_EQ(w.CreatePerson(kKindShaman, 5, 5, 2), 0);  // the lowest free slot
    // Slot 2 is still empty after the unknown kind, so filling starts there and leaves no slot for
    // the next call.
    for (int i = 2; i < kMaxPeople; ++i) w.CreatePerson(kKindVillager, 1, 1, 0);
    EXPECT_EQ(w.CreatePerson(kKindVillager, 1, 1, 0), -1);
}

TEST(WorldScene, SpawnSkipsPathWalkersAndOffScreenRule) {
    EmptyScene f(640, 480);
    CWorld& w = f.World();
    w.peopleTarget = 5;
    w.CreatePerson(kKindVillager, 1, 1, 0);
    w.people[0]->wounds = -1;
    w.people[0]->pathWalker = true;  // a path walker does not count
    w.pathFinished = 9;
    w.SpawnUnaligned();
    EXPECT_EQ(f.PeopleCount(), 6);
    EXPECT_EQ(w.pathFinished, 0);

    struct Case {
        float x, y, ex, ey;
    };
    const Case cases[] = {{320, 240, 0, 0}, {320.5f, 240.5f, 640.5f, 480.5f}, {0, 479, -320, 719}};
    for (const Case& c : cases) {
        CPerson* p = w.people[1];
        p->x = c.x;
        p->y = c.y;
        w.MoveOffScreen(p);
        EXPECT_FLOAT_EQ(p->x, c.ex);
        EXPECT_FLOAT_EQ(p->y, c.ey);
    }
}
