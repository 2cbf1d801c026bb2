// The order of the paired random draws: the first of a pair always goes to x, the
// second to y. Each case makes its first draw the largest and its second the smallest
// and looks at what the effect made of them.
#include <gtest/gtest.h>

#include <vector>

#include "scene_fixture.h"

TEST(EffectDrawOrder, TheFirstDrawOfEachPairGoesToXTheSecondToY) {
    struct Case {
        const char* what;
        int kind;
        float vx, vy;
        int param, age;
        bool draw;             // Draw, else Update
        int slot;              // where the effect to look at ends up: 0 the one driven, 1 its first child
        float x, y, cvx, cvy;  // that effect's position and velocity afterwards
    };
    const Case cases[] = {
        {"spell sparkle", kEffectConvertSpell, 0, 10, 1, 0, true, 1, 500, 410, 1.5f, -1.5f},
        {"mote spark", kEffectSwirlMote, 0, 0, 0, 0, true, 1, 500, 400, 3.0f, -3.0f},
        {"trail puff", kEffectFireball, 10, 0, 1, 0, false, 1, 510, 400, 0.5f, -0.5f},
        {"ground fire", kEffectFireball, 10, 0, 1, 30, false, 1, 505, 400, 0, 0},
        {"flame", kEffectGroundFire, 0, 0, 2, 0, false, 1, 504, 400, 0, -2.0f},
        {"swirl sparkle", kEffectArmageddonSwirl, 0, 0, 0, 0, false, 1, 512, 384, 1.5f, -1.5f},
        {"spark jitter", kEffectSpark, 5, 5, 1, 0, false, 0, 505, 405, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        EmptyScene f;
        // The swirl sits on the centre lines so that it is not pulled.
        const bool swirl = c.kind == kEffectArmageddonSwirl;
        CProjectile* e = f.AddEffect(c.kind, swirl ? 512.0f : 500.0f, swirl ? 384.0f : 400.0f, c.vx, c.vy, c.param, -1);
        ASSERT_NE(e, nullptr) << c.what;
        e->age = c.age;
        ASSERT_TRUE(SeedSoThatDraws(1, 32767, 0));
        int rect[4];
        if (c.draw)
            e->Draw(rect);
        else
            e->Update();
        const CProjectile* got = f.Effect(c.slot);
        ASSERT_NE(got, nullptr) << c.what;
        EXPECT_FLOAT_EQ(got->x, c.x) << c.what;
        EXPECT_FLOAT_EQ(got->y, c.y) << c.what;
        EXPECT_FLOAT_EQ(got->vx, c.cvx) << c.what;
        EXPECT_FLOAT_EQ(got->vy, c.cvy) << c.what;
    }
}
