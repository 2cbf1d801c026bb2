// What the saver takes from XScreenSaver and how it ends under it: the user's picture
// preferences, the stop rule, the per-instance seed and the -fps line.
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

#include "frontend/core/fps_overlay.h"
#include "frontend/core/instance_seed.h"
#include "frontend/core/saver_stop.h"
#include "frontend/core/start_picture.h"
#include "frontend/core/session_bus.h"
#include "temp_folder.h"

namespace {
// A home folder of its own, with an app-defaults file beside it.
using PrefsHome = TempFolder;

// Debian's app-defaults, as far as the picture preferences go.
const char* const kDebianAppDefaults =
    "! XScreenSaver app-defaults\n"
    "*grabDesktopImages:\tFalse\n"
    "*grabVideoFrames:\tFalse\n"
    "*chooseRandomImages:\tFalse\n"
    "*imageDirectory:\t\n";
}  // namespace

TEST(XScreenSaverPrefs, UserFileThenAppDefaults) {
    const struct {
        const char* name;
        const char* userFile;  // null: no ~/.xscreensaver
        bool grab, random;
        const char* directory;  // "~" stands for the home folder
        StartPictureSource source;
    } cases[] = {
        {"no user file", nullptr, false, false, "", StartPictureSource::Black},
        {"user file without them", "timeout:\t0:10:00\nmode:\tone\nselected:\t3\n", false, false, "",
         StartPictureSource::Black},
        {"grabbing on", "grabDesktopImages:\tTrue\n", true, false, "", StartPictureSource::Screenshot},
        {"grabbing off", "grabDesktopImages:\tFalse\nchooseRandomImages:\tFalse\n", false, false, "",
         StartPictureSource::Black},
        {"random images with a folder", "grabDesktopImages: False\nchooseRandomImages: True\nimageDirectory: ~/pics\n",
         false, true, "~/pics", StartPictureSource::RandomImage},
        {"random images without a folder", "grabDesktopImages:\tFalse\nchooseRandomImages:\tTrue\nimageDirectory:\t\n",
         false, true, "", StartPictureSource::Black},
        {"grabbing wins over random images", "grabDesktopImages:\ton\nchooseRandomImages:\tyes\nimageDirectory:\t/p\n",
         true, true, "/p", StartPictureSource::Screenshot},
        // A programs: list continues over many lines; its text is no preference.
        {"continued lines",
         "programs:\t\\\n  \"Vandrel\" vandrel --root\t\t\\n\\\n grabDesktopImages: True \\n\\\n"
         "  - xlock\t\t\\n\n! grabDesktopImages: True\n# chooseRandomImages: True\n",
         false, false, "", StartPictureSource::Black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsHome home;
        home.Write("app-defaults", kDebianAppDefaults);
        if (c.userFile) home.Write(".xscreensaver", c.userFile);
        const ImagePreferences p =
            LoadImagePreferences(home.path, {home.path + "/missing", home.path + "/app-defaults"});
        EXPECT_EQ(p.grabDesktopImages, c.grab);
        EXPECT_EQ(p.chooseRandomImages, c.random);
        std::string directory = c.directory;
        if (!directory.empty() && directory[0] == '~') directory = home.path + directory.substr(1);
        EXPECT_EQ(p.imageDirectory, directory);
        EXPECT_EQ(ChooseStartPicture(p), c.source);
    }
}

TEST(XScreenSaverPrefs, AppDefaultsFillWhatTheUserLeftOutAndNothingMeansNoGrabbing) {
    PrefsHome home;
    home.Write("app-defaults", "XScreenSaver.grabDesktopImages: True\n*imageDirectory: /usr/share/backgrounds\n");
    home.Write(".xscreensaver", "chooseRandomImages: True\n");
    ImagePreferences p = LoadImagePreferences(home.path, {home.path + "/app-defaults"});
    EXPECT_TRUE(p.grabDesktopImages);
    EXPECT_TRUE(p.chooseRandomImages);
    EXPECT_EQ(p.imageDirectory, "/usr/share/backgrounds");
    // Neither file anywhere: the screen stays private.
    p = LoadImagePreferences(home.path + "/nowhere", {home.path + "/nothing"});
    EXPECT_FALSE(p.grabDesktopImages);
    EXPECT_EQ(ChooseStartPicture(p), StartPictureSource::Black);
}

// A ~/.xscreensaver that is a link to an endless device, a pipe nobody writes to or a
// huge file is left aside at once with one line; the app-defaults then decide.
TEST(XScreenSaverPrefs, HostileUserFilesAreLeftAsideForTheDefaults) {
    struct Case {
        const char* name;
        void (*make)(const std::string& file);
        const char* reason;
    };
    const Case cases[] = {
        {"link to /dev/zero", [](const std::string& f) { ASSERT_EQ(symlink("/dev/zero", f.c_str()), 0); },
         "not a regular file"},
        {"FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
        // Sparse: it takes no room on the disk.
        {"1 GB file",
         [](const std::string& f) {
             std::ofstream(f) << "grabDesktopImages: False\n";
             ASSERT_EQ(truncate(f.c_str(), off_t{1} << 30), 0);
         },
         "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsHome home;
        home.Write("app-defaults", "*grabDesktopImages: True\n");
        c.make(home.path + "/.xscreensaver");
        std::string warning;
        const ImagePreferences p = LoadImagePreferences(home.path, {home.path + "/app-defaults"}, &warning);
        EXPECT_TRUE(p.grabDesktopImages);
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        EXPECT_NE(warning.find("using the defaults"), std::string::npos) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos);
    }
    // A file of exactly 1 MiB is still read.
    PrefsHome home;
    home.Write(".xscreensaver", "chooseRandomImages: True\n" + std::string((1 << 20) - 25, '!'));
    std::string warning;
    EXPECT_TRUE(LoadImagePreferences(home.path, {}, &warning).chooseRandomImages);
    EXPECT_EQ(warning, "");
}

TEST(XScreenSaverPrefs, MessagesQuoteAtMost200Bytes) {
    EXPECT_EQ(QuotedForMessage("/home/a\nb"), "'/home/a?b'");
    const std::string quoted = QuotedForMessage(std::string(1 << 20, 'x'));
    EXPECT_EQ(quoted, "'" + std::string(200, 'x') + "'...");
}

TEST(XScreenSaverPrefs, PicturesInAFolderAndBelow) {
    PrefsHome home;
    home.Write("pics/a.png", "x");
    home.Write("pics/deeper/b.JPG", "x");
    home.Write("pics/notes.txt", "x");
    const std::vector<std::string> found = PicturesIn(home.path + "/pics");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], home.path + "/pics/a.png");
    EXPECT_EQ(found[1], home.path + "/pics/deeper/b.JPG");
    EXPECT_TRUE(PicturesIn(home.path + "/no-such-folder").empty());
    EXPECT_TRUE(PicturesIn("").empty());
}

TEST(SaverStop, SignalAndLostWindowInEitherOrderStopCleanly) {
    const int64_t grace = SaverStop::kGraceMilliseconds;
    {
        SaverStop stop;  // nothing happened
        EXPECT_EQ(stop.At(100000), SaverStop::Verdict::Run);
    }
    {
        SaverStop stop;  // SIGTERM alone
        stop.StopSignal();
        EXPECT_EQ(stop.At(0), SaverStop::Verdict::Clean);
    }
    {
        SaverStop stop;  // SIGTERM, then the window destroyed
        stop.StopSignal();
        stop.WindowLost(10);
        EXPECT_EQ(stop.At(10 + 5 * grace), SaverStop::Verdict::Clean);
    }
    {
        SaverStop stop;  // the window destroyed, the signal just within the moment
        stop.WindowLost(1000);
        EXPECT_EQ(stop.At(1000), SaverStop::Verdict::Wait);
        EXPECT_EQ(stop.At(1000 + grace - 1), SaverStop::Verdict::Wait);
        stop.StopSignal();
        EXPECT_EQ(stop.At(1000 + grace - 1), SaverStop::Verdict::Clean);
    }
    {
        SaverStop stop;  // the window vanished and nobody stopped the saver
        stop.WindowLost(1000);
        stop.WindowLost(1000 + grace - 10);  // the X error after the event: the first report counts
        EXPECT_TRUE(stop.WindowGone());
        EXPECT_EQ(stop.At(1000 + grace), SaverStop::Verdict::Lost);
    }
}

TEST(InstanceSeed, InstancesStartedTogetherDifferAndEachIsRepeatable) {
    const uint32_t second = 1766000000u;
    std::set<uint32_t> seeds;
    for (uint32_t pid = 1000; pid < 1010; ++pid)
        for (uint64_t window : {0x0ull, 0x1a00003ull, 0x1c00003ull}) seeds.insert(MixInstanceSeed(second, pid, window));
    EXPECT_EQ(seeds.size(), 30u);
    EXPECT_EQ(MixInstanceSeed(second, 1234, 0x1a00003), MixInstanceSeed(second, 1234, 0x1a00003));
    EXPECT_NE(MixInstanceSeed(second, 1234, 0x1a00003), MixInstanceSeed(second + 1, 1234, 0x1a00003));
    // The high half of a 64-bit id counts too.
    EXPECT_NE(MixInstanceSeed(second, 1, 0x100000000ull), MixInstanceSeed(second, 1, 0));
}

TEST(FpsOverlay, CountsFramesPerSecondAndDrawsOnlyIntoItsBox) {
    FpsOverlay fps;
    EXPECT_EQ(fps.Text(), "FPS: --  CPU: --");
    fps.FrameShown(0, 0);
    for (int i = 1; i <= 33; ++i) fps.FrameShown(i * 30, i);  // 33 frames over 990 ms
    fps.FrameShown(1020, 60);                                 // the 34th, after 1.02 s and 60 ms of CPU
    EXPECT_EQ(fps.Text(), "FPS: 33.3  CPU: 5%");

    Surface screen;
    screen.Resize(640, 480);
    screen.Fill(MakeColour(200, 100, 40));
    const Surface before = screen;
    Surface box;
    fps.Compose(screen, &box);
    const DamageRect r = fps.Box(640, 480);
    EXPECT_EQ(box.Width(), r.right - r.left);
    EXPECT_EQ(box.Height(), r.bottom - r.top);
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.bottom, 480);
    EXPECT_GT(r.top, 480 / 2);  // a bottom corner
    int ink = 0, dimmed = 0;
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x) {
            ink += box.GetPixel(x, y) == MakeColour(255, 255, 0);
            dimmed += box.GetPixel(x, y) == MakeColour(50, 25, 10);
        }
    EXPECT_GT(ink, 100);
    EXPECT_GT(dimmed, ink);
    // The screen surface is left as it was.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.GetPixel(x, y), before.GetPixel(x, y));
    // A window too small for the box still gets one inside it.
    const DamageRect tiny = fps.Box(40, 10);
    EXPECT_GE(tiny.left, 0);
    EXPECT_GE(tiny.top, 0);
    EXPECT_LE(tiny.right, 40);
    EXPECT_LE(tiny.bottom, 10);
}

// Without a session bus address the programs never let libdbus launch a bus: they name
// the user's bus where its socket exists, else an address that cannot connect.
TEST(SessionBus, NoBusIsLaunchedAndARealOneIsKept) {
    TempFolder runtime;
    EXPECT_EQ(SessionBusAddressToUse("unix:path=/run/user/1000/bus", runtime.path.c_str()), "");
    EXPECT_EQ(SessionBusAddressToUse(nullptr, nullptr), "unix:path=/dev/null/no-session-bus");
    EXPECT_EQ(SessionBusAddressToUse("", runtime.path.c_str()), "unix:path=/dev/null/no-session-bus");
    runtime.Write("bus", "not a socket");
    EXPECT_EQ(SessionBusAddressToUse(nullptr, runtime.path.c_str()), "unix:path=/dev/null/no-session-bus");
    TempFolder withBus;
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const std::string socketPath = withBus.At("bus");
    ASSERT_LT(socketPath.size(), sizeof where.sun_path);
    socketPath.copy(where.sun_path, socketPath.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    EXPECT_EQ(SessionBusAddressToUse(nullptr, withBus.path.c_str()), "unix:path=" + socketPath);
    close(fd);
}
