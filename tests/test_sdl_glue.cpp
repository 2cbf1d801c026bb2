// The SDL host's glue on SDL's own dummy video driver: real SDL events through SDL's
// queue into the input policy, and the presenter's pixels in the window's memory.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/core/present_plan.h"
#include "frontend/environment_override.h"
#include "frontend/sdl_input.h"
#include "frontend/window_presenter.h"

namespace {
// SDL's video on the dummy driver for one test.
struct DummyVideo {
    DummyVideo() {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    ~DummyVideo() { SDL_Quit(); }
    bool ok = false;  // SDL started
};

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
SDL_Event Button(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = 100;
    e.button.y = 100;
    return e;
}
SDL_Event Move(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}
SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// The event as the saver's loop gets it: pushed into SDL's queue and taken out again.
SDL_Event ThroughQueue(SDL_Event e) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event out{};
    EXPECT_EQ(SDL_PeepEvents(&out, 1, SDL_GETEVENT, e.type, e.type), 1);
    return out;
}

bool Closes(SaverMode mode, const SDL_Event& event) {
    InputPolicy policy(mode);
    policy.SetPointerOrigin(100, 100);
    InputEvent in;
    return InputFromSdlEvent(ThroughQueue(event), &in) && policy.Closes(in);
}
}  // namespace

TEST(SdlInput, WhichEventsCloseTheSaverInWhichMode) {
    DummyVideo video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    using M = SaverMode;
    const struct {
        const char* what;
        SDL_Event event;
        bool window, fullScreen, embedded;  // closes in each mode
    } cases[] = {
        {"Escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), true, true, false},
        {"q", Key(SDL_KEYDOWN, SDLK_q), true, true, false},
        {"another key", Key(SDL_KEYDOWN, SDLK_a), false, true, false},
        {"a held key's repeat", Key(SDL_KEYDOWN, SDLK_a, true), false, false, false},
        {"a key coming up", Key(SDL_KEYUP, SDLK_ESCAPE), false, false, false},
        {"left button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), false, true, false},
        {"middle button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), false, true, false},
        {"right button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), false, true, false},
        {"a button coming up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), false, false, false},
        {"a nudge of 6 pixels", Move(106, 94), false, false, false},
        {"a move of 7 pixels across", Move(107, 100), false, true, false},
        {"a move of 7 pixels down", Move(100, 93), false, true, false},
        {"a long move", Move(700, 500), false, true, false},
        {"the close box", Window(SDL_WINDOWEVENT_CLOSE), true, true, false},
        {"the window system's quit", Quit(), true, true, false},
        {"an expose", Window(SDL_WINDOWEVENT_EXPOSED), false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Closes(M::Window, c.event), c.window) << c.what << " in a window";
        EXPECT_EQ(Closes(M::FullScreen, c.event), c.fullScreen) << c.what << " in full screen";
        EXPECT_EQ(Closes(M::Embedded, c.event), c.embedded) << c.what << " embedded";
    }
}

TEST(SdlInput, WithoutAStartingPositionTheFirstMoveIsTheOrigin) {
    DummyVideo video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    InputPolicy policy(SaverMode::FullScreen);
    InputEvent in;
    ASSERT_TRUE(InputFromSdlEvent(ThroughQueue(Move(500, 400)), &in));
    EXPECT_FALSE(policy.Closes(in));
    ASSERT_TRUE(InputFromSdlEvent(ThroughQueue(Move(504, 396)), &in));
    EXPECT_FALSE(policy.Closes(in));
    ASSERT_TRUE(InputFromSdlEvent(ThroughQueue(Move(510, 400)), &in));
    EXPECT_TRUE(policy.Closes(in));
}

namespace {
// A window on the dummy driver with the presenter attached at scale.
struct PresentedWindow {
    DummyVideo video;
    SDL_Window* window = nullptr;
    WindowPresenter presenter;
    std::string error;

    PresentedWindow(int w, int h, int scale) {
        if (!video.ok) return;
        window = SDL_CreateWindow("test", 0, 0, w, h, 0);
        if (window && !presenter.Attach(window, nullptr, 0, true, w, h, scale, &error)) window = nullptr;
    }
    ~PresentedWindow() {
        presenter.Detach();
        if (window) SDL_DestroyWindow(window);
    }
    // Shows what damage recorded on screen (everything when it says so).
    bool Present(const Surface& screen, const SurfaceDamage& damage) {
        PresentPlan plan;
        PlanPresentation(damage, screen.Width(), screen.Height(), &plan);
        return presenter.Present(screen, plan);
    }
    // Fills screen with colour and shows all of it; damage, screen's record, starts empty again.
    bool ShowFilled(Surface* screen, SurfaceDamage* damage, uint32_t colour) {
        screen->damage = damage;
        screen->Fill(colour);
        damage->MarkEverything();
        const bool kept = Present(*screen, *damage);
        damage->Clear();
        return kept;
    }
    // The window's pixel at (x, y) as red, green, blue.
    std::vector<int> At(int x, int y) const {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + static_cast<size_t>(x) * s->format->BytesPerPixel, s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return {r, g, b};
    }
};

const uint32_t kOrange = MakeColour(250, 120, 10);
const uint32_t kTeal = MakeColour(20, 160, 200);
}  // namespace

TEST(SdlPresenter, InPlaceAtScaleOneTheWindowShowsTheScenesColours) {
    PresentedWindow pw(64, 48, 1);
    ASSERT_NE(pw.window, nullptr) << pw.error << SDL_GetError();
    EXPECT_STREQ(pw.presenter.PathName(), "window surface");
    Surface screen(64, 48);
    SurfaceDamage damage;
    ASSERT_TRUE(pw.presenter.AdoptInto(&screen)) << "the dummy driver's 32-bit surface is drawn in place";
    screen.damage = &damage;
    screen.Fill(kTeal);
    screen.SetPixel(5, 7, kOrange);
    damage.MarkEverything();
    EXPECT_TRUE(pw.Present(screen, damage));
    EXPECT_EQ(pw.At(5, 7), (std::vector<int>{250, 120, 10}));
    EXPECT_EQ(pw.At(6, 7), (std::vector<int>{20, 160, 200}));
    // What the scene reads back is what it wrote, whatever order the window keeps.
    EXPECT_EQ(screen.GetPixel(5, 7), kOrange);
}

// At scale 2 the screen is drawn into the window's memory as blocks (adopted) or copied
// there as blocks from memory of its own: the window shows the same either way, the
// last column and row of blocks taking the odd window column and row.
TEST(SdlPresenter, AtScaleTwoEachScenePixelIsATwoByTwoBlockInTheWindowsOrder) {
    std::vector<std::vector<int>> shown[2];
    for (const bool adopt : {true, false}) {
        SCOPED_TRACE(adopt ? "adopted" : "copied");
        PresentedWindow pw(65, 49, 2);
        ASSERT_NE(pw.window, nullptr) << pw.error << SDL_GetError();
        Surface screen(32, 24);
        if (adopt) {
            ASSERT_TRUE(pw.presenter.AdoptInto(&screen)) << "the dummy driver's 32-bit surface is drawn in place";
            ASSERT_EQ(screen.Width(), 32);
            ASSERT_EQ(screen.Scale(), 2);
        }
        SurfaceDamage damage;
        ASSERT_TRUE(pw.ShowFilled(&screen, &damage, kTeal));
        // One changed pixel, and one in the last column and row: only their blocks change,
        // and only they are named to the window.
        screen.SetPixel(3, 4, kOrange);
        screen.SetPixel(31, 23, kOrange);
        ASSERT_TRUE(pw.Present(screen, damage));
        const std::vector<DamageRect>& written = pw.presenter.Target()->Written();
        ASSERT_EQ(written.size(), 2u);
        EXPECT_TRUE(written[0].left == 6 && written[0].top == 8 && written[0].right == 8 && written[0].bottom == 10);
        EXPECT_TRUE(written[1].left == 62 && written[1].top == 46 && written[1].right == 65 && written[1].bottom == 49);
        for (int y = 8; y < 10; ++y)
            for (int x = 6; x < 8; ++x) EXPECT_EQ(pw.At(x, y), (std::vector<int>{250, 120, 10})) << x << "," << y;
        EXPECT_EQ(pw.At(5, 8), (std::vector<int>{20, 160, 200}));
        EXPECT_EQ(pw.At(8, 9), (std::vector<int>{20, 160, 200}));
        EXPECT_EQ(pw.At(6, 10), (std::vector<int>{20, 160, 200}));
        EXPECT_EQ(pw.At(64, 48), (std::vector<int>{250, 120, 10}));
        EXPECT_EQ(screen.GetPixel(31, 23), kOrange);
        EXPECT_EQ(pw.presenter.partialPresents, 1);
        EXPECT_EQ(pw.presenter.fullPresents, 1);
        for (int y = 0; y < 49; ++y)
            for (int x = 0; x < 65; ++x) shown[adopt ? 0 : 1].push_back(pw.At(x, y));
    }
    EXPECT_TRUE(shown[0] == shown[1]) << "the adopted and the copied window differ";
}

// When SDL remakes the window's memory (a new size), a scaled screen drawn in place moves
// into the new memory while its scene size stays, else gets memory of its own again;
// either way it is repainted whole before the frame is shown.
TEST(SdlPresenter, AScaledScreenFollowsTheWindowsNewMemory) {
    struct Case {
        int w, h;      // the window's new size
        bool adopted;  // the screen still draws into the window's memory
    };
    for (const Case& c : {Case{65, 49, true}, Case{80, 60, false}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        PresentedWindow pw(64, 48, 2);
        ASSERT_NE(pw.window, nullptr) << pw.error << SDL_GetError();
        Surface screen(32, 24);
        ASSERT_TRUE(pw.presenter.AdoptInto(&screen));
        SurfaceDamage damage;
        ASSERT_TRUE(pw.ShowFilled(&screen, &damage, kTeal));

        SDL_SetWindowSize(pw.window, c.w, c.h);
        screen.SetPixel(31, 23, kOrange);
        EXPECT_FALSE(pw.Present(screen, damage)) << "the new memory must be painted whole first";
        EXPECT_EQ(screen.Width(), 32);
        EXPECT_EQ(screen.Scale(), c.adopted ? 2 : 1);
        damage.Clear();
        ASSERT_TRUE(pw.ShowFilled(&screen, &damage, kTeal));
        screen.SetPixel(31, 23, kOrange);
        ASSERT_TRUE(pw.Present(screen, damage));
        EXPECT_EQ(pw.At(c.adopted ? 64 : 62, c.adopted ? 48 : 46), (std::vector<int>{250, 120, 10}));
        EXPECT_EQ(pw.At(61, 45), (std::vector<int>{20, 160, 200}));
    }
}

TEST(SdlPresenter, TheFpsBoxIsLaidOverTheScene) {
    PresentedWindow pw(64, 48, 2);
    ASSERT_NE(pw.window, nullptr) << pw.error << SDL_GetError();
    Surface screen(32, 24), box(10, 4);
    screen.Fill(kTeal);
    box.Fill(kOrange);
    pw.presenter.SetOverlay(&box, 2, 40);
    SurfaceDamage damage;
    damage.MarkEverything();
    ASSERT_TRUE(pw.Present(screen, damage));
    EXPECT_EQ(pw.At(2, 40), (std::vector<int>{250, 120, 10}));
    EXPECT_EQ(pw.At(11, 43), (std::vector<int>{250, 120, 10}));
    EXPECT_EQ(pw.At(12, 43), (std::vector<int>{20, 160, 200}));
    EXPECT_EQ(pw.At(2, 39), (std::vector<int>{20, 160, 200}));
}

TEST(EnvironmentOverride, TheUsersOwnValueOrItsAbsenceComesBack) {
    const char* kName = "VANDREL_TEST_OVERRIDDEN";
    const struct {
        const char* before;  // null = not set
        const char* during;
    } cases[] = {{nullptr, ""}, {"/home/user/.XCompose", ""}, {"", "x"}, {"same", "same"}};
    for (const auto& c : cases) {
        if (c.before) {
            setenv(kName, c.before, 1);
        } else {
            unsetenv(kName);
        }
        {
            EnvironmentOverride o(kName, c.during);
            const char* now = std::getenv(kName);
            ASSERT_NE(now, nullptr);
            EXPECT_STREQ(now, c.during);
        }
        const char* after = std::getenv(kName);
        if (c.before) {
            ASSERT_NE(after, nullptr) << c.before;
            EXPECT_STREQ(after, c.before);
        } else {
            EXPECT_EQ(after, nullptr) << "an absent variable is absent again";
        }
    }
    unsetenv(kName);
}
