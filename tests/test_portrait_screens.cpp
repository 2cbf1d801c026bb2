// Portrait screens: the line-up tables lie on the screen, so every Armageddon can end.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "scene_fixture.h"
#include "shell/headless.h"
#include "shell/settings_store.h"
#include "temp_folder.h"

namespace {
struct Size {
    int w, h;
};
const Size kPortraitSizes[] = {{1080, 1920}, {768, 1024}, {1440, 2560}, {900, 1600}, {1200, 1920}};

bool OnScreen(float x, float y, int w, int h) { return x > 0 && x < w && y > 0 && y < h; }
}  // namespace

TEST(PortraitLineUp, EverySlotOnTheScreenOnItsTribesSide) {
    for (const Size s : kPortraitSizes) {
        SceneFixture f(s.w, s.h);
        for (int t = 1; t <= 4; ++t) {
            const SlotTable& table = f.world->lineUp[t - 1];
            for (int i = 0; i < kSlotTableSize; ++i)
                EXPECT_TRUE(OnScreen(table.x[i], table.y[i], s.w, s.h))
                    << s.w << "x" << s.h << " tribe " << t << " slot " << i << " at " << table.x[i] << ","
                    << table.y[i];
            // Slot 0 is the outermost, on the side of the tribe's corner; slot 199 the innermost.
            const bool left = t == 1 || t == 4, top = t == 1 || t == 2;
            EXPECT_EQ(table.x[0] < s.w / 2.0f, left) << s.w << "x" << s.h << " tribe " << t;
            EXPECT_EQ(table.y[0] < s.h / 2.0f, top) << s.w << "x" << s.h << " tribe " << t;
            const float cx = s.w / 2.0f, cy = s.h / 2.0f;
            const float outer = (table.x[0] - cx) * (table.x[0] - cx) + (table.y[0] - cy) * (table.y[0] - cy);
            const float inner = (table.x[199] - cx) * (table.x[199] - cx) + (table.y[199] - cy) * (table.y[199] - cy);
            EXPECT_LT(inner, outer) << s.w << "x" << s.h << " tribe " << t;
        }
    }
}

TEST(PortraitLineUp, PortraitIsTheTurnedLandscapeAndOtherShapesAreUntouched) {
    // 1080 x 1920 is 1920 x 1080 turned a quarter: tribe 1's block is the landscape
    // block of tribe 4 (bottom left, which turns to top left), and so on round.
    SceneFixture portrait(1080, 1920), landscape(1920, 1080);
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < kSlotTableSize; i += 7) {
            const SlotTable& p = portrait.world->lineUp[t];
            const SlotTable& l = landscape.world->lineUp[(t + 3) % 4];
            EXPECT_EQ(p.x[i], 1080.0f - l.y[i]) << t << "/" << i;
            EXPECT_EQ(p.y[i], l.x[i]) << t << "/" << i;
        }
    // A square screen keeps the plain construction, slot 0 of tribe 1 a little off its
    // left edge as it always was (1024 x 768 is held by the world's own table test).
    SceneFixture square(1000, 1000);
    EXPECT_NEAR(square.world->lineUp[0].x[0], -115.88f, 0.05f);
    EXPECT_NEAR(square.world->lineUp[0].y[0], 306.74f, 0.05f);
}

namespace {
// A whole saver run through the window procedure and the simulated timers.
struct PortraitRun {
    PrivateSettings settings{"Armageddon time=10\n"};  // outlives the window's teardown
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<SaverWindow> window;

    PortraitRun(int w, int h, uint32_t seed) {
        host = std::make_unique<HeadlessHost>(w, h, seed);
        DrawTestDesktop(&host->screen);
        window = std::make_unique<SaverWindow>(host.get());
        window->ScreenSaverProc(WM_CREATE, 0, 0);
    }
};
}  // namespace

TEST(PortraitArmageddon, EveryArmageddonEndsWithinABoundedNumberOfTicks) {
    // On a landscape screen a sequence takes about 700 to 1300 ticks; 6000 is generous.
    constexpr int kBound = 6000;
    constexpr int kRounds = 2;
    const Size sizes[] = {{1080, 1920}, {768, 1024}, {1440, 2560}};
    for (const Size s : sizes) {
        PortraitRun run(s.w, s.h, 11);
        int finished = 0, started = -1;
        for (int tick = 0; tick < kRounds * (kBound + 400) && finished < kRounds; ++tick) {
            run.host->Step(*run.window);
            const int state = run.window->World()->armageddonState;
            if (state != 0 && started < 0) started = tick;
            if (state == 0 && started >= 0) {
                EXPECT_LE(tick - started, kBound) << s.w << "x" << s.h;
                ++finished;
                started = -1;
            }
            if (started >= 0 && tick - started > kBound) break;
        }
        EXPECT_EQ(finished, kRounds) << s.w << "x" << s.h << ": an Armageddon never ended";
    }
}
