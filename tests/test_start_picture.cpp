// The start picture every host shares: where it comes from in each mode, and how the
// kept picture fills each start.
#include <gtest/gtest.h>

#include "frontend/core/start_picture.h"

TEST(StartPicture, WhereEachModeTakesItFrom) {
    ImagePreferences grab, random, none;
    grab.grabDesktopImages = true;
    random.chooseRandomImages = true;
    random.imageDirectory = "/pictures";
    using S = StartPictureSource;
    const struct {
        SaverMode mode;
        bool backdrop;
        const ImagePreferences& prefs;
        S source;
    } cases[] = {
        {SaverMode::Window, true, grab, S::Backdrop},        {SaverMode::Embedded, true, grab, S::Backdrop},
        {SaverMode::Window, false, none, S::Desktop},        {SaverMode::FullScreen, false, none, S::Desktop},
        {SaverMode::Embedded, false, grab, S::Screenshot},   {SaverMode::Embedded, false, random, S::RandomImage},
        {SaverMode::Embedded, false, none, S::Black},        {SaverMode::FullScreen, false, random, S::Desktop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanStartPicture(c.mode, c.backdrop, c.prefs), c.source)
            << static_cast<int>(c.mode) << " backdrop " << c.backdrop;
}

TEST(StartPicture, ADesktopOfAnotherShapeCoversTheWindow) {
    // A wide desktop (two monitors side by side) on a square scene: it fills the scene,
    // its sides cut, with no black bars above and below.
    Surface wide(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) wide.SetPixel(x, y, x < 100 ? MakeColour(200, 30, 30) : MakeColour(30, 30, 200));
    StartPicture picture;
    picture.SetDesktop(std::move(wide));
    Surface screen;
    std::string error;
    ASSERT_TRUE(picture.Paint(80, 80, &screen, &error)) << error;
    for (const int y : {0, 40, 79}) {
        EXPECT_EQ(screen.GetPixel(0, y), MakeColour(200, 30, 30)) << y;
        EXPECT_EQ(screen.GetPixel(79, y), MakeColour(30, 30, 200)) << y;
    }
    // From then on only the scene's size is kept, and the scene may read it as its desktop.
    const Surface* kept = picture.Settle(80, 80);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Width(), 80);
    EXPECT_EQ(kept->GetPixel(0, 0), MakeColour(200, 30, 30));
}

TEST(StartPicture, ABlackStartOffersBlackPagesAndABackdropNothing) {
    StartPicture black;
    Surface screen;
    std::string error;
    ASSERT_TRUE(black.Paint(40, 30, &screen, &error));
    EXPECT_EQ(screen.GetPixel(20, 15), 0u);
    const Surface* desktop = black.Settle(40, 30);
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->Width(), 40);
    EXPECT_EQ(desktop->GetPixel(39, 29), 0u);

    StartPicture backdrop;
    int loads = 0;
    backdrop.SetBackdrop("pic.png", [&loads](const std::string& path, int w, int h, Surface* out, std::string*) {
        ++loads;
        EXPECT_EQ(path, "pic.png");
        out->Resize(w, h);
        out->Fill(MakeColour(1, 2, 3));
        return true;
    });
    ASSERT_TRUE(backdrop.Paint(40, 30, &screen, &error));
    ASSERT_TRUE(backdrop.Paint(20, 10, &screen, &error)) << "read afresh at each size";
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(screen.GetPixel(19, 9), MakeColour(1, 2, 3));
    EXPECT_EQ(backdrop.Settle(20, 10), nullptr);
}
