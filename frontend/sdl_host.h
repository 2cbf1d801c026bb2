// The window system as the saver window procedure sees it on SDL2: the screen surface
// the procedure draws on (with its damage record), the timers, the seed and the palette.
#pragma once

#include <cstdint>

#include "frontend/core/host_timers.h"
#include "frontend/window_presenter.h"
#include "shell/saver_window.h"

struct SDL_Window;
struct _XDisplay;
// SDL's X connection and the X window behind an SDL window; false (both left alone)
// when SDL does not run on X11.
bool SdlX11Of(SDL_Window* window, _XDisplay** display, uint64_t* x11Window);

class SdlSaverHost : public SaverHost {
public:
    // haveSeed: use seed for every start, else the time of day in seconds at each start,
    // mixed with the process id and windowId so instances started together differ.
    SdlSaverHost(bool haveSeed, uint32_t seed, int bitsPerPixel);

    int ClientWidth() override { return screen.Width(); }
    int ClientHeight() override { return screen.Height(); }
    int BitsPerPixel() override { return bitsPerPixel; }
    Surface* ScreenSurface() override { return &screen; }
    void SetTimer(int id, int64_t milliseconds) override;
    void KillTimer(int id) override { timers.Kill(id); }
    void InvalidateAll() override { damage.MarkEverything(); }
    // The memory surfaces are true colour; an 8-bit display shows them through the
    // scene's palette, which the presenter allocates.
    void RealizePalette(const unsigned char (*colours)[3]) override;
    void PostQuit() override { quitPosted = true; }
    const Surface* DesktopPicture() override { return desktopPicture; }
    uint32_t RandomSeed() override;

    static int64_t Now();

    Surface screen;        // the scene's view of the window (its size / scale); damage records what changed on it
    SurfaceDamage damage;  // attached to screen
    HostTimers timers;     // the window timers
    WindowPresenter* presenter = nullptr;  // shows screen in the window; not owned
    bool quitPosted = false;               // the window procedure posted its quit message
    uint64_t windowId = 0;                 // the X window drawn into, mixed into the clock's seed
    // The desktop picture the screen was filled with, when it is kept unchanged at the
    // screen's size; null otherwise. Not owned.
    const Surface* desktopPicture = nullptr;

private:
    bool haveSeed;     // seed was given on the command line
    uint32_t seed;     // the given seed
    int bitsPerPixel;  // of the display
};
