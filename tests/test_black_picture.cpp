// The black start picture of the SDL front end: free of memory, and a scene that reads
// its desktop from it draws the same as one with its own copy of the black screen.
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "frontend/core/black_picture.h"
#include "shell/headless.h"
#include "shell/settings_store.h"

namespace {
// Resident pages of this process (the second field of /proc/self/statm).
long ResidentPages() {
    long size = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident;
}

// A saver window on a black screen over a private settings file.
template <class Host>
struct BlackRun {
    std::string dir, file;
    std::unique_ptr<Host> host;
    std::unique_ptr<SaverWindow> window;

    BlackRun(int w, int h, int seed, const std::string& settingsText) {
        gchar* d = g_dir_make_tmp("vandrel-black-XXXXXX", nullptr);
        dir = d;
        g_free(d);
        file = dir + "/settings.ini";
        std::ofstream(file) << "[Vandrel Screensaver]\n" << settingsText;
        SetSettingsFileOverride(file);
        host = std::make_unique<Host>(w, h, seed);
        window = std::make_unique<SaverWindow>(host.get());
        window->ScreenSaverProc(WM_CREATE, 0, 0);
    }
    ~BlackRun() {
        window.reset();
        SetSettingsFileOverride("");
        g_remove(file.c_str());
        g_rmdir(dir.c_str());
    }
    CWorld& World() { return *window->World(); }
    void Step() { host->Step(*window); }
};
}  // namespace

namespace {
// A host that starts black and offers the front end's memory-free black picture as the
// desktop, as the SDL front end does on a black start.
struct BlackStartHost : HeadlessHost {
    BlackStartHost(int w, int h, int seed) : HeadlessHost(w, h, seed) { black.Make(w, h); }
    const Surface* DesktopPicture() override { return black.Picture(); }
    BlackPicture black;  // the shared black desktop
};
}  // namespace

// The black picture reads as black everywhere, is made again at another size, and
// reading all of it does not make its pages resident.
TEST(BlackPicture, ReadsBlackAndTakesNoMemory) {
    BlackPicture black;
    EXPECT_EQ(black.Picture(), nullptr);
    EXPECT_FALSE(black.Make(0, 10));
    EXPECT_EQ(black.Picture(), nullptr);
    ASSERT_TRUE(black.Make(17, 5));
    EXPECT_EQ(black.Picture()->Width(), 17);
    EXPECT_EQ(black.Picture()->Height(), 5);
    const int w = 2048, h = 2048;  // 16 MB
    ASSERT_TRUE(black.Make(w, h));
    const Surface* p = black.Picture();
    const long before = ResidentPages();
    uint32_t any = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = p->Row(y);
        for (int x = 0; x < w; x += 256) any |= row[x];
        any |= row[w - 1];
    }
    const long grew = ResidentPages() - before;
    EXPECT_EQ(any, 0u);
    EXPECT_EQ(p->GetPixel(w - 1, h - 1), 0u);
    EXPECT_LT(grew * sysconf(_SC_PAGESIZE), 1L << 20) << grew << " pages became resident";
    Surface copy(8, 8);
    copy.Fill(0xFFFFFF);
    BitBlt(&copy, 0, 0, 8, 8, p, w - 4, h - 4, SRCCOPY);
    EXPECT_EQ(copy.GetPixel(0, 0), 0u);
    EXPECT_EQ(copy.GetPixel(4, 4), 0xFFFFFFu);  // outside the picture: nothing copied
}

// A black start that shares the black picture draws exactly what one with its own copy
// of the black screen draws (darkening reads the desktop all the time). One run after
// the other: the scene's random source is shared.
TEST(SaverWindowProc, ABlackStartSharingTheBlackPictureDrawsTheSame) {
    const std::string settings = "Blacken Screen=0\nDarken amount=100\nFootprint amount=100\n";
    const int w = 400, h = 300;
    Surface ownScreen;
    {
        BlackRun<HeadlessHost> own(w, h, 11, settings);
        EXPECT_NE(own.World().view.desktop, nullptr);
        for (int t = 0; t < 1500; ++t) own.Step();
        ownScreen = own.host->screen;
    }
    BlackRun<BlackStartHost> shared(w, h, 11, settings);
    EXPECT_EQ(shared.World().view.desktop, shared.host->black.Picture());
    for (int t = 0; t < 1500; ++t) shared.Step();
    int differ = 0, drawn = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            differ += shared.host->screen.GetPixel(x, y) != ownScreen.GetPixel(x, y);
            drawn += ownScreen.GetPixel(x, y) != 0;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(drawn, 0);  // the people were drawn
}
