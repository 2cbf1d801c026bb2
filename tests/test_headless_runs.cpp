// Whole runs of the saver on memory surfaces, through the window procedure and the
// simulated timers, as the headless driver runs them.
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "people/person.h"
#include "platform/settings_store.h"
#include "shell/headless.h"

namespace {
struct SaverRun {
    std::string dir, file;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<SaverWindow> window;

    SaverRun(int w, int h, uint32_t seed, const std::string& settingsText) {
        gchar* d = g_dir_make_tmp("vandrel-run-XXXXXX", nullptr);
        dir = d;
        g_free(d);
        file = dir + "/settings.ini";
        std::ofstream(file) << "[Vandrel Screensaver]\n" << settingsText;
        SetSettingsFileOverride(file);
        host = std::make_unique<HeadlessHost>(w, h, seed);
        DrawTestDesktop(&host->screen);
        window = std::make_unique<SaverWindow>(host.get());
        window->ScreenSaverProc(WM_CREATE, 0, 0);
    }
    ~SaverRun() {
        window->ScreenSaverProc(WM_DESTROY, 0, 0);
        SetSettingsFileOverride("");
        g_remove(file.c_str());
        g_rmdir(dir.c_str());
    }
    CWorld& World() { return *window->World(); }
    void Step() { host->Step(*window); }
};
}  // namespace

TEST(HeadlessRun, ArmageddonEveryTenSecondsComesRoundAgain) {
    SaverRun run(800, 600, 7, "Armageddon time=10\n");
    std::vector<int> states;  // the sequence of states, each change recorded once
    int normalTicksAfterRestart = 0;
    for (int t = 0; t < 9000; ++t) {
        run.Step();
        const int s = run.World().armageddonState;
        if (states.empty() || states.back() != s) states.push_back(s);
        if (s == 0 && states.size() > 2) ++normalTicksAfterRestart;
    }
    // 10 s of normal play is 333 ticks; the line-up takes 201 and the fight a while.
    int rounds = 0;
    for (size_t i = 0; i + 3 < states.size(); ++i)
        if (states[i] == 0 && states[i + 1] == 1 && states[i + 2] == 2) ++rounds;
    EXPECT_GE(rounds, 3);
    for (size_t i = 1; i < states.size(); ++i) {
        const int from = states[i - 1], to = states[i];
        const bool allowed = (from == 0 && to == 1) || (from == 1 && to == 2) || (from == 2 && (to == 3 || to == 5)) ||
                             (from == 3 && to == 4) || (from == 4 && to == 5) || (from == 5 && to == 0);
        EXPECT_TRUE(allowed) << from << " -> " << to;
    }
    EXPECT_GT(normalTicksAfterRestart, 3 * 333 - 10);
    // Normal play resumed: Shamans back and newcomers topped up.
    int shamans = 0, people = 0;
    for (const CPerson* p : run.World().people) {
        people += p != nullptr;
        shamans += p && p->kind == kKindShaman;
    }
    EXPECT_GE(shamans, 1);
    EXPECT_GE(people, 100);
}

TEST(HeadlessRun, FinaleWritesTheWordThenRestoresTheBackground) {
    SaverRun run(1024, 768, 3, "Darken amount=0\n");
    CWorld& w = run.World();
    w.round11 = 0;  // the next round is a finale round
    for (CPerson* p : w.people)
        if (p && p->kind != kKindShaman) p->tribe = 1;
    run.window->ScreenSaverProc(WM_TIMER, kArmageddonTimerId, 0);

    int reddestBefore = 0;
    bool sawFinale = false, restored = false;
    for (int t = 0; t < 6000 && !restored; ++t) {
        run.Step();
        if (w.armageddonState == 3) {
            sawFinale = true;
            if (w.armageddonCounter == 1) {
                // The word: reddened footprints inside its box at the middle of the screen.
                int red = 0;
                for (int y = 334; y < 334 + 120; ++y)
                    for (int x = 262; x < 262 + 500; ++x) {
                        const uint32_t c = run.World().view.background->GetPixel(x, y);
                        red += RedOf(c) > 200 && GreenOf(c) < 120 && BlueOf(c) < 120;
                    }
                reddestBefore = red;
            }
        }
        if (sawFinale && w.armageddonState == 0) restored = true;
    }
    ASSERT_TRUE(sawFinale);
    ASSERT_TRUE(restored);
    EXPECT_GT(reddestBefore, 3000);
    // After the restore the background is the picture saved when the finale began.
    const Surface& bg = *w.view.background;
    const Surface& saved = *w.view.savedBackground;
    int differ = 0;
    for (int y = 334; y < 454; ++y)
        for (int x = 262; x < 762; ++x) differ += bg.GetPixel(x, y) != saved.GetPixel(x, y);
    EXPECT_LT(differ, 200);  // only the few footprints made since the restart
}
