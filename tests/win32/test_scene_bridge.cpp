// The Windows host's bridge to the window procedure: the scene draws into the window's
// own pixels (or, scaled, block by block into them), and after each frame exactly the
// rectangles that changed are handed to the window to show, none missed.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/win32/scene_bridge.h"
#include "temp_folder.h"

namespace {
struct RecordingWindow : SceneWindowSystem {
    std::vector<std::pair<int, int64_t>> timers;  // SetTimer calls
    std::vector<std::vector<SceneCopy>> shown;    // ShowInWindow calls
    int quits = 0;
    void SetTimer(int id, int64_t ms) override { timers.push_back({id, ms}); }
    void KillTimer(int) override {}
    void PostQuit() override { ++quits; }
    void ShowInWindow(const std::vector<SceneCopy>& copies) override { shown.push_back(copies); }
};

bool Covered(const std::vector<SceneCopy>& copies, int x, int y) {
    for (const SceneCopy& c : copies)
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
    return false;
}

// Runs ticks frames and checks that every window pixel that changed was shown.
void ExpectEveryChangeShown(int width, int height, int scale, int ticks) {
    PrivateSettings settings;
    RecordingWindow window;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0x00806040u);  // the desktop
    SceneBridge bridge(&window, pixels.data(), width, height, width, scale, true, 5);
    ASSERT_TRUE(bridge.Create());
    ASSERT_EQ(window.shown.size(), 1u);  // the first frame whole
    ASSERT_EQ(window.shown[0].size(), 1u);
    EXPECT_EQ(window.shown[0][0].right, width);
    EXPECT_EQ(window.shown[0][0].bottom, height);
    long long copies = 0, changed = 0;
    for (int t = 0; t < ticks; ++t) {
        const std::vector<uint32_t> before = pixels;
        window.shown.clear();
        bridge.Timer(SceneBridge::kFrameTimer);
        ASSERT_LE(window.shown.size(), 1u);
        const std::vector<SceneCopy> shown = window.shown.empty() ? std::vector<SceneCopy>() : window.shown[0];
        for (const SceneCopy& c : shown) {
            ASSERT_TRUE(c.left >= 0 && c.top >= 0 && c.right <= width && c.bottom <= height && c.left < c.right &&
                        c.top < c.bottom);
        }
        copies += static_cast<long long>(shown.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                if (pixels[i] == before[i]) continue;
                ++changed;
                ASSERT_TRUE(Covered(shown, x, y)) << "tick " << t << ": (" << x << ", " << y << ") not shown";
            }
    }
    EXPECT_GT(changed, 0);
    EXPECT_GT(copies, 0);
    const SceneReport r = bridge.Report();
    EXPECT_EQ(r.width, width / scale);
    EXPECT_EQ(r.height, height / scale);
    bridge.Destroy();
    EXPECT_EQ(window.quits, 1);
}
}  // namespace

TEST(SceneBridge, TimersAre30MillisecondsAndTheArmageddonTime) {
    PrivateSettings settings;
    RecordingWindow window;
    std::vector<uint32_t> pixels(640 * 480);
    SceneBridge bridge(&window, pixels.data(), 640, 480, 640, 1, true, 1);
    ASSERT_TRUE(bridge.Create());
    ASSERT_GE(window.timers.size(), 2u);
    EXPECT_EQ(window.timers[0], (std::pair<int, int64_t>{SceneBridge::kFrameTimer, 30}));
    EXPECT_EQ(window.timers[1], (std::pair<int, int64_t>{SceneBridge::kArmageddonTimer, 120000}));
}

TEST(SceneBridge, EveryChangeIsShownAtScaleOne) { ExpectEveryChangeShown(640, 480, 1, 60); }

TEST(SceneBridge, EveryChangeIsShownInWindowPixelsAtScaleTwo) { ExpectEveryChangeShown(640, 480, 2, 60); }

TEST(SceneBridge, APreviewRunsByThePreviewRulesOnBlack) {
    PrivateSettings settings;
    RecordingWindow window;
    std::vector<uint32_t> pixels(152 * 112, 0x00FFFFFFu);
    SceneBridge bridge(&window, pixels.data(), 152, 112, 152, 1, false, 3);
    ASSERT_TRUE(bridge.Create());
    const SceneReport r = bridge.Report();
    EXPECT_EQ(r.people, 10);
    EXPECT_EQ(r.sound, 0);
    EXPECT_EQ(r.blacken, 1);
    EXPECT_EQ(r.darken, 0);
    EXPECT_EQ(r.footprints, 0);
    int white = 0;
    for (uint32_t p : pixels) white += (p & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_LT(white, 200);  // the start is black; only sprite highlights may be white
}
