#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "effects/projectile.h"
#include "scene_fixture.h"

namespace {
void FillPool(SceneFixture& f, int kind) {
    for (int i = 0; i < kMaxEffects; ++i) ASSERT_EQ(f.world->CreateEffect(kind, 100, 100, 0, 0, 1, 0), i);
}
}  // namespace

TEST(EffectPool, RoundRobinAndWrap) {
    SceneFixture f(640, 480);
    f.Clear();
    CWorld& w = *f.world;
    EXPECT_EQ(w.CreateEffect(kEffectSpark, 1, 1, 0, 0, 1, 0), 0);
    EXPECT_EQ(w.CreateEffect(kEffectSpark, 1, 1, 0, 0, 1, 0), 1);
    delete w.effects[0];
    w.effects[0] = nullptr;
    w.effectCursor = 399;
    EXPECT_EQ(w.CreateEffect(kEffectSparkle, 1, 1, 0, 0, 0, 0), 399);
    EXPECT_EQ(w.effectCursor, 400);
    EXPECT_EQ(w.CreateEffect(kEffectSparkle, 1, 1, 0, 0, 0, 0), 0);  // 400 reads as 0
    // A kind without a class still uses up the slot number it was given.
    EXPECT_EQ(w.CreateEffect(5, 1, 1, 0, 0, 0, 0), 2);
    EXPECT_EQ(w.effects[2], nullptr);
    EXPECT_EQ(w.effectCursor, 3);
}

TEST(EffectPool, FullPoolOfSparks) {
    SceneFixture f(640, 480);
    f.Clear();
    CWorld& w = *f.world;
    FillPool(f, kEffectSpark);
    w.effectCursor = 17;
    w.dirtyCount = 0;
    EXPECT_EQ(w.CreateEffect(kEffectSpark, 1, 1, 0, 0, 1, 0), -1);  // decoration cannot displace decoration
    EXPECT_EQ(w.effectCursor, 17);
    EXPECT_EQ(w.dirtyCount, 0);
    EXPECT_EQ(w.CreateEffect(kEffectFireball, 1, 1, 0, 0, 1, 0), 17);  // a fireball retires the spark at the cursor
    EXPECT_EQ(w.effects[17]->kind, kEffectFireball);
    EXPECT_EQ(w.dirtyCount, 1);  // the spark's erased rectangle
    EXPECT_EQ(w.effectCursor, 18);
}

TEST(EffectPool, RecyclingTakesFirstSlotInProbeOrder) {
    SceneFixture f(640, 480);
    f.Clear();
    CWorld& w = *f.world;
    w.CreateEffect(kEffectSparkle, 1, 1, 0, 0, 0, 0);   // slot 0: sparkle, never recycled
    w.CreateEffect(kEffectGlowPuff, 1, 1, 0, 0, 0, 0);  // slot 1: glow puff, recyclable
    w.effectCursor = 0;
    EXPECT_EQ(w.CreateEffect(kEffectConvertSpell, 1, 1, 0, 0, 1, 0), 1);  // the puff's slot, though slot 2 is empty
    EXPECT_EQ(w.effects[1]->kind, kEffectConvertSpell);
    w.effectCursor = 0;
    EXPECT_EQ(w.CreateEffect(kEffectSwirlMote, 1, 1, 0, 0, 1, 0), 2);  // a mote may not recycle: the first empty slot
}

TEST(EffectPool, RecyclingRulesOverAllTwelveKinds) {
    // Which kinds may take a decoration's slot when the pool is full, and which kinds are
    // the decoration that gives way. Kind 5 has no class; a pool cannot be full of it.
    struct Kind {
        int kind;
        bool takesDecorationSlot;
        bool givesWay;
    };
    const Kind kinds[] = {
        {kEffectConvertSpell, true, false}, {kEffectSwirlMote, false, false}, {kEffectSparkle, false, false},
        {kEffectSpark, false, true},        {kEffectGlowPuff, false, true},   {5, false, false},
        {kEffectFireball, true, false},     {kEffectFireTrail, true, true},   {kEffectFlame, false, true},
        {kEffectGroundFire, true, false},   {kEffectLightning, false, false}, {kEffectArmageddonSwirl, true, false},
    };
    for (const Kind& occupant : kinds) {
        if (occupant.kind == 5) continue;
        for (const Kind& newcomer : kinds) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << newcomer.kind << " into a pool full of kind " << occupant.kind);
            SceneFixture f(640, 480);
            f.Clear();
            CWorld& w = *f.world;
            FillPool(f, occupant.kind);
            w.effectCursor = 17;
            const bool recycles = newcomer.takesDecorationSlot && occupant.givesWay;
            EXPECT_EQ(w.CreateEffect(newcomer.kind, 1, 1, 0, 0, 1, 0), recycles ? 17 : -1);
            EXPECT_EQ(w.effectCursor, recycles ? 18 : 17);
            if (recycles) {
                ASSERT_NE(w.effects[17], nullptr);
                EXPECT_EQ(w.effects[17]->kind, newcomer.kind);
            }
        }
    }
}

TEST(DirtyRects, RejectionAndRecords) {
    SceneFixture f(640, 480);
    CWorld& w = *f.world;
    w.dirtyCount = 0;
    EXPECT_EQ(w.MarkDirty(10, 10, 5, 20), -1);     // right < left
    EXPECT_EQ(w.MarkDirty(-50, -50, -1, 10), -1);  // right < 0
    EXPECT_EQ(w.MarkDirty(0, 481, 5, 490), -1);    // top > H
    EXPECT_EQ(w.MarkDirty(640, 0, 645, 5), 0);     // touching the right edge is accepted
    EXPECT_EQ(w.dirtyRects[0].width, 5);
    EXPECT_EQ(w.MarkDirty(-3, 4, 6, 9), 1);  // recorded unclipped
    EXPECT_EQ(w.dirtyRects[1].centreX, 1);
    EXPECT_EQ(w.dirtyRects[1].centreY, 6);
    EXPECT_EQ(w.MarkDirty(3, 3, 3, 3), 2);  // empty rectangles are accepted
}

TEST(DirtyRects, HugeRectanglesAreRejectedOrStoredExactly) {
    SceneFixture f(640, 480);
    CWorld& w = *f.world;
    w.dirtyCount = 0;
    // Widths and heights beyond 32 bits would overflow the record: rejected.
    EXPECT_EQ(w.MarkDirty(INT_MIN, INT_MIN, INT_MAX, INT_MAX), -1);
    EXPECT_EQ(w.MarkDirty(INT_MIN, 0, 10, 10), -1);
    EXPECT_EQ(w.MarkDirty(0, -1, 10, INT_MAX), -1);
    EXPECT_EQ(w.dirtyCount, 0);
    // The widest that fits is kept as it is, centres included.
    EXPECT_EQ(w.MarkDirty(0, INT_MIN + 1, INT_MAX, 0), 0);
    EXPECT_EQ(w.dirtyRects[0].width, INT_MAX);
    EXPECT_EQ(w.dirtyRects[0].height, INT_MAX);
    EXPECT_EQ(w.dirtyRects[0].centreX, INT_MAX / 2);
    EXPECT_EQ(w.dirtyRects[0].centreY, (INT_MIN + 1) / 2);
    EXPECT_EQ(w.MarkDirty(-1, -1, INT_MAX - 1, INT_MAX - 1), 1);
    EXPECT_EQ(w.dirtyRects[1].width, INT_MAX);
    // Presenting them copies the whole screen without overflowing the block copy.
    f.backBuffer.Fill(0x445566);
    w.PresentDirty();
    EXPECT_EQ(f.screen.GetPixel(639, 479), 0x445566u);
}

TEST(DirtyRects, The799Limit) {
    SceneFixture f(640, 480);
    CWorld& w = *f.world;
    w.dirtyCount = 0;
    for (int i = 0; i < 798; ++i) w.MarkDirty(0, 0, 1, 1);
    EXPECT_EQ(w.MarkDirty(1, 1, 2, 2), 798);  // the 799th lands in record 798 and is presented
    EXPECT_EQ(w.MarkDirty(5, 5, 9, 9), 798);  // the 800th lands in record 799
    EXPECT_EQ(w.MarkDirty(7, 7, 8, 8), 798);
    EXPECT_EQ(w.dirtyCount, 799);
    EXPECT_EQ(w.dirtyRects[799].x1, 7);
    EXPECT_EQ(w.dirtyRects[798].x1, 1);
}

TEST(DirtyRects, PresentCopiesOnlyRecordedRectangles) {
    SceneFixture f(64, 48);
    CWorld& w = *f.world;
    f.backBuffer.Fill(0x123456);
    f.screen.Fill(0);
    w.dirtyCount = 0;
    w.MarkDirty(-2, -2, 3, 3);  // clipped by the copy, not by the record
    w.MarkDirty(60, 40, 70, 50);
    w.PresentDirty();
    EXPECT_EQ(f.screen.GetPixel(0, 0), 0x123456u);
    EXPECT_EQ(f.screen.GetPixel(2, 2), 0x123456u);
    EXPECT_EQ(f.screen.GetPixel(3, 3), 0u);
    EXPECT_EQ(f.screen.GetPixel(63, 47), 0x123456u);
    EXPECT_EQ(f.screen.GetPixel(30, 30), 0u);
}

// A rectangle recorded twice (a standing sprite's erase and draw) is copied once; every
// distinct one, however close, is still copied.
TEST(DirtyRects, PresentCopiesARepeatedRectangleOnce) {
    SceneFixture f(64, 48);
    CWorld& w = *f.world;
    f.backBuffer.Fill(0x123456);
    f.screen.Fill(0);
    SurfaceDamage damage;
    f.screen.damage = &damage;
    w.dirtyCount = 0;
    w.MarkDirty(10, 10, 14, 14);
    w.MarkDirty(20, 30, 24, 34);
    w.MarkDirty(10, 10, 14, 14);  // again, after another one
    w.MarkDirty(10, 11, 14, 15);  // one pixel lower: a rectangle of its own
    w.MarkDirty(30, 30, 30, 34);  // empty: copies nothing
    for (int i = 0; i < 400; ++i) w.MarkDirty(i % 40, i / 40, i % 40 + 2, i / 40 + 1);  // many, for the table
    w.PresentDirty();
    f.screen.damage = nullptr;
    int copiesOfTheRepeated = 0;
    for (const DamageRect& r : damage.rects)
        copiesOfTheRepeated += r.left == 10 && r.top == 10 && r.right == 14 && r.bottom == 14;
    EXPECT_EQ(copiesOfTheRepeated, 1);
    EXPECT_EQ(f.screen.GetPixel(13, 14), 0x123456u);
    EXPECT_EQ(f.screen.GetPixel(14, 14), 0u);
    EXPECT_EQ(f.screen.GetPixel(23, 33), 0x123456u);
    EXPECT_EQ(f.screen.GetPixel(40, 9), 0x123456u);  // the last of the many
    EXPECT_EQ(f.screen.GetPixel(41, 9), 0u);
    EXPECT_EQ(f.screen.GetPixel(30, 31), 0u);
}

// Rectangles that overlap in every way (a step apart, inside one another, past the
// edges, empty): the screen changes exactly on their union, and the damage stays in it.
// A screen shown at scale 2 (window memory of its own, with leftover columns and rows)
// gets the same pixels, and each pixel of the union is written and recorded once.
TEST(DirtyRects, PresentCopiesTheUnionOfOverlappingRectangles) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        SceneFixture f(96, 64);
        CWorld& w = *f.world;
        const int windowW = 96 * scale + scale - 1, windowH = 64 * scale + scale - 1;
        std::vector<uint32_t> window(static_cast<size_t>(windowW) * windowH);
        if (scale > 1) f.screen.AdoptScaled(window.data(), 96, 64, scale, windowW, windowH, windowW, true);
        ASSERT_EQ(f.screen.Scale(), scale);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) f.backBuffer.SetPixel(x, y, 0x010000u + static_cast<uint32_t>(y * 96 + x));
        for (int round = 0; round < 20; ++round) {
            f.screen.Fill(0);
            SurfaceDamage damage;
            f.screen.damage = &damage;
            w.dirtyCount = 0;
            bool inUnion[64][96] = {};
            uint32_t state = 12345u + static_cast<uint32_t>(round);
            auto next = [&](int n) {
                state = state * 1103515245u + 12345u;
                return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
            };
            for (int i = 0; i < 60; ++i) {
                const int x1 = next(110) - 10, y1 = next(80) - 10;
                const int x2 = x1 + next(30), y2 = y1 + next(30);
                w.MarkDirty(x1, y1, x2, y2);
                if (next(2)) w.MarkDirty(x1 + next(5) - 2, y1 + next(5) - 2, x2 + next(5) - 2, y2 + next(5) - 2);
            }
            for (int i = 0; i < w.dirtyCount; ++i) {
                const DirtyRect& d = w.dirtyRects[i];
                for (int y = std::max(d.y1, 0); y < std::min(d.y2, 64); ++y)
                    for (int x = std::max(d.x1, 0); x < std::min(d.x2, 96); ++x) inUnion[y][x] = true;
            }
            w.PresentDirty();
            f.screen.damage = nullptr;
            int wrong = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 96; ++x)
                    wrong += f.screen.GetPixel(x, y) != (inUnion[y][x] ? f.backBuffer.GetPixel(x, y) : 0u);
            EXPECT_EQ(wrong, 0) << "round " << round;
            int copies[64][96] = {};
            for (const DamageRect& r : damage.rects)
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) ++copies[y][x];
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 96; ++x)
                    wrong +=
                        (copies[y][x] > 0 && !inUnion[y][x]) || (scale > 1 && copies[y][x] != (inUnion[y][x] ? 1 : 0));
            EXPECT_EQ(wrong, 0) << "damage outside the rectangles, or a scaled pixel not written once, round " << round;
        }
    }
}
