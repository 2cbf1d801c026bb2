// Running out of memory for the screen-sized surfaces: no exception escapes, the window
// procedure builds no scene, and every later message is harmless.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "shell/headless.h"
#include "shell/settings_store.h"
#include "temp_folder.h"

TEST(OutOfMemory, ASurfaceThatCannotBeHadIsEmptyAndDrawsNothing) {
    Surface s(10, 10);
    s.Fill(0x123456);
    EXPECT_FALSE(s.TryResize(INT_MAX, INT_MAX));  // more pixels than memory can hold
    EXPECT_EQ(s.Width(), 0);
    EXPECT_EQ(s.Height(), 0);
    Surface src(4, 4);
    BitBlt(&s, 0, 0, 4, 4, &src, 0, 0, SRCCOPY);
    s.SetPixel(1, 1, 0);
    EXPECT_EQ(s.GetPixel(1, 1), 0xFFFFFFFFu);
    EXPECT_TRUE(s.TryResize(3, 2));  // and it can be made again later
    EXPECT_EQ(s.GetPixel(2, 1), 0u);
}

TEST(OutOfMemory, NoSceneWithoutTheScreenAndEveryMessageIsHarmless) {
    const PrivateSettings settings;
    {
        // The host could not make its screen surface for a 640 x 480 window.
        HeadlessHost host(640, 480, 1);
        host.screen = Surface();
        SaverWindow window(&host);
        window.ScreenSaverProc(WM_CREATE, 0, 0);
        EXPECT_EQ(window.World(), nullptr);
        EXPECT_FALSE(window.surfacesReady);
        for (int i = 0; i < 3; ++i) host.Step(window);
        window.ScreenSaverProc(WM_PAINT, 0, 0);
        window.ScreenSaverProc(WM_DESTROY, 0, 0);
    }
    EXPECT_EQ(NotEnoughMemoryMessage(7680, 4320), "vandrel: not enough memory for a 7680 x 4320 scene");
}
