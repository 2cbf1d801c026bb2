// Whole runs of the saver on memory surfaces, through the window procedure and the
// simulated timers, as the headless driver runs them.
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "people/person.h"
#include "shell/headless.h"
#include "shell/settings_store.h"
#include "temp_folder.h"

namespace {
// The headless host, also recording what reaches the library's default handling.
struct RecordingHost : HeadlessHost {
    RecordingHost(int w, int h, int bits) : HeadlessHost(w, h, 5), bits(bits) {}
    int BitsPerPixel() override { return bits; }
    intptr_t DefScreenSaverProc(uint32_t message, uintptr_t, intptr_t) override {
        messages.push_back(message);
        return 77;
    }
    int bits;                        // the display's bits per pixel
    std::vector<uint32_t> messages;  // every message passed on, in order
};

// A saver window over a private settings file. The host is built from (w, h, extra):
// the seed for the headless host, the bits per pixel for the recording one.
template <class Host>
struct SaverRunOn {
    PrivateSettings settings;  // declared first, so it outlives the window's teardown
    std::unique_ptr<Host> host;
    std::unique_ptr<SaverWindow> window;

    SaverRunOn(int w, int h, int extra, const std::string& settingsText) : settings(settingsText.c_str()) {
        host = std::make_unique<Host>(w, h, extra);
        DrawTestDesktop(&host->screen);
        window = std::make_unique<SaverWindow>(host.get());
        window->ScreenSaverProc(WM_CREATE, 0, 0);
    }
    CWorld& World() { return *window->World(); }
    void Step() { host->Step(*window); }
    std::string FileText() const { return settings.Text(); }
    bool ScreenIsBlack() const {
        for (int y = 0; y < host->screen.Height(); y += 7)
            for (int x = 0; x < host->screen.Width(); x += 7)
                if (host->screen.GetPixel(x, y) != 0) return false;
        return true;
    }
};
using SaverRun = SaverRunOn<HeadlessHost>;
using ProcRun = SaverRunOn<RecordingHost>;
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
    // The saved picture exists only over the finale: copied here when it begins.
    EXPECT_EQ(w.view.savedBackground->Width(), 0);
    Surface atStart;
    for (int t = 0; t < 6000 && !restored; ++t) {
        run.Step();
        if (w.armageddonState == 3) {
            if (!sawFinale) {
                atStart = *w.view.savedBackground;
                EXPECT_EQ(atStart.Width(), 1024);
                EXPECT_EQ(atStart.Height(), 768);
            }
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
        if (sawFinale && w.armageddonState == kArmageddonOff) restored = true;
    }
    ASSERT_TRUE(sawFinale);
    ASSERT_TRUE(restored);
    EXPECT_GT(reddestBefore, 3000);
    // After the restore the background is the picture saved when the finale began, and
    // the saved copy's memory is given back.
    EXPECT_EQ(w.view.savedBackground->Width(), 0);
    const Surface& bg = *w.view.background;
    const Surface& saved = atStart;
    int differ = 0;
    for (int y = 334; y < 454; ++y)
        for (int x = 262; x < 762; ++x) differ += bg.GetPixel(x, y) != saved.GetPixel(x, y);
    EXPECT_LT(differ, 200);  // only the few footprints made since the restart
}

namespace {
const char kStored[] =
    "Number of People=180\nArmageddon time=300\nDarken amount=30\nFootprint amount=50\n"
    "Sound Effects=1\nBlacken Screen=0\nShow Plinth=1\n";
}  // namespace

TEST(SaverWindowProc, PreviewAndPaletteDisplayOverridesAreNeverSaved) {
    const struct {
        int width, bits;
        Settings expected;
        int indexed;
    } cases[] = {
        {320, 32, {10, 300, 0, 0, 0, 1, 1}, 0},     // the preview window
        {321, 32, {180, 300, 30, 50, 1, 0, 1}, 0},  // wider: the stored values as they are
        {640, 8, {180, 300, 0, 0, 1, 1, 1}, 1},     // a palette display
        {200, 8, {10, 300, 0, 0, 0, 1, 1}, 1},      // both
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.bits << " bits");
        ProcRun run(c.width, 240, c.bits, kStored);
        const std::string before = run.FileText();
        ASSERT_NE(run.window->World(), nullptr);
        const Settings& s = run.window->SaverSettings();
        ExpectRecord(s, c.expected);
        EXPECT_EQ(run.window->World()->view.indexedColour, c.indexed);
        // A black start wherever the start is blackened; the desktop otherwise.
        EXPECT_EQ(run.ScreenIsBlack(), c.expected.blackenScreen == 1);
        // The world reads the saver's own record.
        EXPECT_EQ(run.window->World()->settings, &s);
        run.window->ScreenSaverProc(WM_DESTROY, 0, 0);
        EXPECT_EQ(run.FileText(), before);
    }
}

TEST(SaverWindowProc, InputPassesStraightOnOtherMessagesRepaintFirst) {
    ProcRun run(400, 300, 32, kStored);
    const uint32_t marker = MakeColour(1, 2, 3);
    const struct {
        uint32_t message;
        bool repaints;
    } cases[] = {
        {WM_MOUSEMOVE, false},  {0x0201, false},  {0x0202, false},           {WM_LBUTTONDBLCLK, false},
        {0x0204, false},        {0x0205, false},  {WM_RBUTTONDBLCLK, false}, {WM_KEYDOWN, false},
        {WM_KEYUP, false},      {WM_PAINT, true}, {0x0014 /* erase background */, true},     {0x0020 /* set cursor */, true},
        {WM_MBUTTONDOWN, true}, {0x0208, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << c.message);
        run.host->screen.SetPixel(5, 5, marker);
        run.host->messages.clear();
        EXPECT_EQ(run.window->ScreenSaverProc(c.message, 0, 0), 77);
        EXPECT_EQ(run.host->messages, std::vector<uint32_t>{c.message});
        const uint32_t shown = run.host->screen.GetPixel(5, 5);
        EXPECT_EQ(shown == marker, !c.repaints);
        if (c.repaints) {
            EXPECT_EQ(shown, run.window->World()->view.backBuffer->GetPixel(5, 5));
        }
    }
}

TEST(SaverWindowProc, ArmageddonTimerFiresOnceAndIsReArmedAfterTheSequence) {
    // 120 s is 4000 ticks of 30 ms.
    ProcRun run(640, 480, 32, "Number of People=20\nArmageddon time=120\n");
    CWorld& w = *run.window->World();
    for (int t = 1; t < 4000; ++t) run.host->Step(*run.window);
    EXPECT_EQ(w.armageddonState, kArmageddonOff);
    EXPECT_TRUE(run.window->armageddonArmed);
    run.host->Step(*run.window);
    EXPECT_EQ(w.armageddonState, kArmageddonLineUp);
    EXPECT_FALSE(run.window->armageddonArmed);

    // Not re-armed while the sequence runs; re-armed on the first tick back in normal play.
    int step = 4000;
    while (w.armageddonState != kArmageddonOff && step < 20000) {
        EXPECT_FALSE(run.window->armageddonArmed) << step;
        run.host->Step(*run.window);
        ++step;
    }
    ASSERT_EQ(w.armageddonState, kArmageddonOff);
    EXPECT_TRUE(run.window->armageddonArmed);
    const int reArmed = step;
    while (w.armageddonState == kArmageddonOff && step < reArmed + 5000) {
        run.host->Step(*run.window);
        ++step;
    }
    EXPECT_EQ(step, reArmed + 4000);
    EXPECT_EQ(w.armageddonState, kArmageddonLineUp);
}

namespace {
// A host that keeps the desktop picture it filled the screen with, as the SDL front end
// does; extra is the picture's width (the screen's own width when they match).
struct PictureHost : HeadlessHost {
    PictureHost(int w, int h, int pictureWidth) : HeadlessHost(w, h, 5) {
        picture.Resize(pictureWidth, h);
        DrawTestDesktop(&picture);
    }
    const Surface* DesktopPicture() override { return &picture; }
    Surface picture;  // the kept desktop picture
};
}  // namespace

// One copy of the desktop: the window reads the host's picture when it is exactly what
// the screen showed, and keeps a copy of the screen otherwise.
TEST(SaverWindowProc, DesktopPictureIsSharedOnlyWhenItIsTheStartPicture) {
    const struct {
        int pictureWidth;
        bool black;
        bool shared;
    } cases[] = {
        {400, false, true},
        {401, false, false},  // another size: fitted, so not the same pixels
        {400, true, false},   // a black start: the desktop is black
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << (c.black ? " black" : ""));
        SaverRunOn<PictureHost> run(400, 300, c.pictureWidth, c.black ? "Blacken Screen=1\n" : "Blacken Screen=0\n");
        const Surface* desktop = run.World().view.desktop;
        ASSERT_NE(desktop, nullptr);
        EXPECT_EQ(desktop == &run.host->picture, c.shared);
        ASSERT_EQ(desktop->Width(), 400);
        ASSERT_EQ(desktop->Height(), 300);
        Surface expected(400, 300);
        if (!c.black) DrawTestDesktop(&expected);
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) differ += desktop->GetPixel(x, y) != expected.GetPixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}
