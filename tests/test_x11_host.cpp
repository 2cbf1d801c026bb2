// The SDL/X11 host on a real X server (Xvfb of the test's own, at 8, 16 and 24 bits):
// what the saver shows on the root window is the headless driver's picture of the same
// seed, the desktop read from X keeps its colours, SIGTERM stops the saver cleanly and
// a window destroyed under it ends it with status 1; the shared image shows a frame's
// single pixels and nothing else.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "frontend/front_ends.h"
#include "frontend/sdl_targets.h"
#include "frontend/x11_desktop.h"
#include "temp_folder.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
constexpr int kWidth = 400, kHeight = 300;

// An X server of the test's own on a free display, for the life of the object.
struct Xvfb {
    pid_t pid = -1;        // the server
    std::string display;   // ":N"

    explicit Xvfb(int depth) {
        int ready[2];
        if (pipe(ready) != 0) return;
        const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x" + std::to_string(depth);
        const std::string fd = std::to_string(ready[1]);
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display number once it accepts connections.
        char text[16] = {};
        size_t got = 0;
        while (got + 1 < sizeof text) {
            const ssize_t n = read(ready[0], text + got, 1);
            if (n <= 0 || text[got] == '\n') break;
            got += static_cast<size_t>(n);
        }
        close(ready[0]);
        if (got > 0) display = ":" + std::string(text, got);
    }
    ~Xvfb() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    bool Running() const { return !display.empty(); }
};

bool HaveXvfb() {
    gchar* path = g_find_program_in_path("Xvfb");
    g_free(path);
    return path != nullptr;
}

// The program, started with the test's display, settings and home, and nothing from
// the developer's session.
struct Saver {
    GPid pid = 0;        // the running program; 0 once it was waited for
    int err = -1;        // its standard error, read at the end
    int status = -1;     // exit status once it exited normally
    int endSignal = 0;   // the signal that ended it, 0 when it exited

    Saver(const std::string& display, const TempFolder& dir, const std::vector<std::string>& args) {
        std::vector<std::string> argv{VANDREL_PROGRAM, "--settings", dir.At("settings.ini")};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<gchar*> av;
        for (std::string& a : argv) av.push_back(a.data());
        av.push_back(nullptr);
        gchar** env = g_get_environ();
        for (const char* name : {"SDL_VIDEODRIVER", "XSCREENSAVER_WINDOW", "WAYLAND_DISPLAY", "GDK_SCALE"})
            env = g_environ_unsetenv(env, name);
        env = g_environ_setenv(env, "DISPLAY", display.c_str(), TRUE);
        env = g_environ_setenv(env, "HOME", dir.path.c_str(), TRUE);
        env = g_environ_setenv(env, "XDG_CONFIG_HOME", dir.path.c_str(), TRUE);
        env = g_environ_setenv(env, "SDL_AUDIODRIVER", "dummy", TRUE);
        if (!g_spawn_async_with_pipes(nullptr, av.data(), env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid,
                                      nullptr, nullptr, &err, nullptr))
            pid = 0;
        g_strfreev(env);
    }
    ~Saver() {
        if (pid) {
            kill(pid, SIGKILL);
            Wait(10);
        }
        if (err >= 0) close(err);
    }
    // Waits up to seconds for the program to end; true when it did.
    bool Wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (pid) {
            int w = 0;
            if (waitpid(pid, &w, WNOHANG) == pid) {
                if (WIFEXITED(w)) status = WEXITSTATUS(w);
                endSignal = WIFSIGNALED(w) ? WTERMSIG(w) : 0;
                pid = 0;
                break;
            }
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    std::string Err() {
        std::string text;
        char buffer[512];
        ssize_t n;
        while (err >= 0 && (n = read(err, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
        return text;
    }
};

// A backdrop of four coloured quarters, far apart in every channel.
void WriteBackdrop(const std::string& file) {
    Surface picture(kWidth, kHeight);
    const uint32_t colours[4] = {MakeColour(230, 40, 40), MakeColour(40, 200, 60), MakeColour(40, 60, 220),
                                 MakeColour(240, 220, 40)};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) picture.SetPixel(x, y, colours[(x * 2 / kWidth) + 2 * (y * 2 / kHeight)]);
    std::string error;
    ASSERT_TRUE(SavePng(picture, file, &error)) << error;
}

// The root window's pixels as 0x00BBGGRR, through the colour table on a palette screen.
bool ReadRoot(const std::string& display, Surface* out) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    const Window root = DefaultRootWindow(d);
    XImage* image = XGetImage(d, root, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    bool ok = image != nullptr && out->TryResize(kWidth, kHeight);
    // The server's own colour table says what each pixel value shows, at any depth.
    const Colormap map = DefaultColormap(d, DefaultScreen(d));
    std::map<unsigned long, uint32_t> colourOf;  // asked once per pixel value
    for (int y = 0; ok && y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            XColor c{};
            c.pixel = XGetPixel(image, x, y);
            auto known = colourOf.find(c.pixel);
            if (known == colourOf.end()) {
                XQueryColor(d, map, &c);
                known = colourOf.emplace(c.pixel, MakeColour(c.red >> 8, c.green >> 8, c.blue >> 8)).first;
            }
            out->SetPixel(x, y, known->second);
        }
    }
    if (image) XDestroyImage(image);
    XCloseDisplay(d);
    return ok;
}

// The share of pixels alike in every channel within tolerance.
double AlikeShare(const Surface& a, const Surface& b, int tolerance) {
    long long alike = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            alike += std::abs(RedOf(p) - RedOf(q)) <= tolerance && std::abs(GreenOf(p) - GreenOf(q)) <= tolerance &&
                     std::abs(BlueOf(p) - BlueOf(q)) <= tolerance;
        }
    }
    return static_cast<double>(alike) / (static_cast<double>(kWidth) * kHeight);
}

// The settings of every run here: a handful of people, so the picture stays mostly
// the start picture whenever it is read; no darkening, no footprints, no sound.
void WriteSettings(const TempFolder& dir) {
    dir.Write("settings.ini",
              "[Vandrel Screensaver]\nNumber of People=2\nArmageddon time=600\nDarken amount=0\n"
              "Footprint amount=0\nSound Effects=0\nBlacken Screen=0\nShow Plinth=1\n");
}

class X11Host : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (HaveXvfb()) return;
        // CI installs Xvfb (scripts/install-deps.sh): there it must run.
        if (std::getenv("CI")) FAIL() << "Xvfb is not installed";
        GTEST_SKIP() << "Xvfb is not installed";
    }
};
}  // namespace

TEST_P(X11Host, RootWindowShowsTheHeadlessPictureOfTheSameSeedAndStopsOnSigterm) {
    const int depth = GetParam();
    TempFolder dir;
    WriteSettings(dir);
    WriteBackdrop(dir.At("backdrop.png"));
    // A palette screen always starts from black (the 8-bit overrides): so does its headless twin.
    std::vector<std::string> common{"--seed", "7", "--backdrop", dir.At("backdrop.png")};
    if (depth == 8) common.push_back("--blacken");

    std::vector<std::string> headless{"--headless", "--size", "400x300", "--ticks", "1", "--snapshot",
                                      dir.At("snap.png")};
    headless.insert(headless.end(), common.begin(), common.end());
    Saver snapshotRun(":0", dir, headless);
    ASSERT_TRUE(snapshotRun.Wait(30));
    ASSERT_EQ(snapshotRun.status, 0) << snapshotRun.Err();
    Surface expected;
    std::string error;
    ASSERT_TRUE(LoadPictureAsIs(dir.At("snap.png"), &expected, &error)) << error;

    Xvfb server(depth);
    ASSERT_TRUE(server.Running());
    std::vector<std::string> root{"--root"};
    root.insert(root.end(), common.begin(), common.end());
    Saver saver(server.display, dir, root);
    ASSERT_NE(saver.pid, 0);
    // 16 bits keep 5 or 6 of each channel's 8; a palette screen shows black as black.
    const int tolerance = depth == 16 ? 8 : 0;
    double share = 0;
    Surface shown;
    for (int attempt = 0; attempt < 50 && share < 0.97; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (ReadRoot(server.display, &shown)) share = AlikeShare(shown, expected, tolerance);
    }
    EXPECT_GE(share, 0.97) << "depth " << depth << ": the root window differs from the headless snapshot";

    ASSERT_EQ(kill(saver.pid, SIGTERM), 0);
    ASSERT_TRUE(saver.Wait(5)) << "SIGTERM ends the saver promptly";
    // After its clean teardown, by that signal, as hacks end.
    EXPECT_EQ(saver.endSignal, SIGTERM);
    EXPECT_EQ(saver.Err(), "") << "a daemon's stop is silent";
}

TEST_P(X11Host, AWindowDestroyedUnderTheSaverEndsItWithStatusOne) {
    TempFolder dir;
    WriteSettings(dir);
    Xvfb server(GetParam());
    ASSERT_TRUE(server.Running());
    Display* d = XOpenDisplay(server.display.c_str());
    ASSERT_NE(d, nullptr);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 200, 150, 0, 0, 0);
    XMapWindow(d, w);
    XSync(d, False);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", w);
    Saver saver(server.display, dir, {"--window-id", id, "--seed", "3"});
    ASSERT_NE(saver.pid, 0);
    // Once the saver watches the window (its structure events selected), it is running on it.
    bool watched = false;
    for (int attempt = 0; attempt < 200 && !watched; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XWindowAttributes a{};
        watched = XGetWindowAttributes(d, w, &a) && (a.all_event_masks & StructureNotifyMask) != 0;
    }
    ASSERT_TRUE(watched) << saver.Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XDestroyWindow(d, w);
    XSync(d, False);
    ASSERT_TRUE(saver.Wait(5));
    EXPECT_EQ(saver.status, 1);
    EXPECT_NE(saver.Err().find("went away"), std::string::npos);
    XCloseDisplay(d);
}

// (A palette screen has no desktop picture to read: true-colour depths only.)
class X11Desktop16And24 : public X11Host {};

TEST_P(X11Desktop16And24, TheDesktopReadFromXKeepsItsColours) {
    Xvfb server(GetParam());
    ASSERT_TRUE(server.Running());
    Display* d = XOpenDisplay(server.display.c_str());
    ASSERT_NE(d, nullptr);
    const Window root = DefaultRootWindow(d);
    const struct {
        int x;
        uint32_t colour;
    } stripes[] = {{0, MakeColour(255, 0, 0)}, {100, MakeColour(0, 255, 0)}, {200, MakeColour(0, 0, 255)},
                   {300, MakeColour(255, 255, 0)}};
    const Colormap map = DefaultColormap(d, DefaultScreen(d));
    for (const auto& s : stripes) {
        XColor c{};
        c.red = static_cast<unsigned short>(RedOf(s.colour) * 257);
        c.green = static_cast<unsigned short>(GreenOf(s.colour) * 257);
        c.blue = static_cast<unsigned short>(BlueOf(s.colour) * 257);
        ASSERT_TRUE(XAllocColor(d, map, &c));
        GC gc = XCreateGC(d, root, 0, nullptr);
        XSetForeground(d, gc, c.pixel);
        XFillRectangle(d, root, gc, s.x, 0, 100, kHeight);
        XFreeGC(d, gc);
    }
    XSync(d, False);
    // The saver's own reader, on its own connection, as it reads the desktop at start.
    ASSERT_EQ(setenv("DISPLAY", server.display.c_str(), 1), 0);
    X11Desktop desktop;
    std::string error;
    ASSERT_TRUE(desktop.Open(&error)) << error;
    Surface picture;
    ASSERT_TRUE(desktop.ReadDrawable(desktop.RootWindowId(), &picture));
    ASSERT_EQ(picture.Width(), kWidth);
    for (const auto& s : stripes) EXPECT_EQ(picture.GetPixel(s.x + 50, 100), s.colour) << "stripe at " << s.x;
    XCloseDisplay(d);
}

std::string DepthName(const ::testing::TestParamInfo<int>& info) { return "depth" + std::to_string(info.param); }
INSTANTIATE_TEST_SUITE_P(Depths, X11Host, ::testing::Values(8, 16, 24), DepthName);
INSTANTIATE_TEST_SUITE_P(Depths, X11Desktop16And24, ::testing::Values(16, 24), DepthName);

// The shared image puts a frame's single pixels as one put of their bounding box,
// clipped to them: every named pixel shows, nothing else in the box is overwritten, and
// the next frame's rectangles are not clipped. Few pixels go out one by one instead.
TEST(ShmImageTargetOnX, SinglePixelsShowAloneAndTheClipDoesNotLinger) {
    if (!HaveXvfb()) {
        if (std::getenv("CI")) FAIL() << "Xvfb is not installed";
        GTEST_SKIP() << "Xvfb is not installed";
    }
    Xvfb server(24);
    ASSERT_TRUE(server.Running());
    Display* d = XOpenDisplay(server.display.c_str());
    ASSERT_NE(d, nullptr);
    const Window root = DefaultRootWindow(d);
    for (const int count : {3, 500}) {
        SCOPED_TRACE("points " + std::to_string(count));
        // The window grey, the image red: whatever the image puts shows red.
        XSetWindowBackground(d, root, 0x4a6d8c);
        XClearWindow(d, root);
        XSync(d, False);
        ShmImageTarget target(d);
        std::string error;
        ASSERT_TRUE(target.Attach(root, &error)) << error;
        Surface screen;
        ASSERT_TRUE(target.AdoptInto(&screen));
        screen.Fill(0x0000FF);
        PresentPlan plan;
        bool named[kHeight][kWidth] = {};
        uint32_t state = 99;
        for (int i = 0; i < count; ++i) {
            state = state * 1103515245u + 12345u;
            const int x = static_cast<int>((state >> 8) % kWidth), y = static_cast<int>((state >> 20) % kHeight);
            plan.points.push_back({x, y});
            if (i % 7 == 0) plan.points.push_back({x, y});  // darkened twice in a tick
            named[y][x] = true;
        }
        plan.rects.push_back({10, 10, 30, 20});
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 30; ++x) named[y][x] = true;
        PresentFrame frame;
        frame.screen = &screen;
        frame.plan = &plan;
        target.Present(frame);
        target.Flush();
        target.Check(screen);  // waits for the server's note

        Surface shown;
        ASSERT_TRUE(ReadRoot(server.display, &shown));
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) wrong += shown.GetPixel(x, y) != (named[y][x] ? 0x0000FFu : 0x8c6d4au);
        EXPECT_EQ(wrong, 0) << "pixels other than the named ones";

        // Next frame: a rectangle far from any point shows whole.
        plan.points.clear();
        plan.rects.assign(1, {200, 150, 260, 190});
        target.Present(frame);
        target.Flush();
        target.Check(screen);
        ASSERT_TRUE(ReadRoot(server.display, &shown));
        wrong = 0;
        for (int y = 150; y < 190; ++y)
            for (int x = 200; x < 260; ++x) wrong += shown.GetPixel(x, y) != 0x0000FFu;
        EXPECT_EQ(wrong, 0) << "the rectangle after the points was clipped";
    }
    XCloseDisplay(d);
}
