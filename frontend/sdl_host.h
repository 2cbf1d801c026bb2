// The window system as the saver window procedure sees it on SDL2: the screen surface
// the procedure draws on (with its damage record), the timers, the seed, and the
// default handling of the saver's messages, which decides when input ends the saver.
#pragma once

#include <cstdint>

#include "frontend/host_timers.h"
#include "frontend/pointer_origin.h"
#include "frontend/window_presenter.h"
#include "shell/command_line.h"
#include "shell/saver_window.h"

// Messages the host delivers beside those the window procedure names.
constexpr uint32_t kMsgLeftButtonDown = 0x0201;
constexpr uint32_t kMsgLeftButtonUp = 0x0202;
constexpr uint32_t kMsgRightButtonDown = 0x0204;
constexpr uint32_t kMsgRightButtonUp = 0x0205;
constexpr uint32_t kMsgMiddleButtonUp = 0x0208;

// A mouse position packed as a window message's lParam: x in the low 16 bits, y above.
intptr_t PackMousePosition(int x, int y);

struct SDL_Window;
// The X11 window behind an SDL window; 0 when SDL does not run on X11.
uint64_t X11WindowOf(SDL_Window* window);

class SdlSaverHost : public SaverHost {
public:
    // haveSeed: use seed for every start, else the time of day in seconds at each start,
    // mixed with the process id and windowId so instances started together differ.
    SdlSaverHost(RunMode mode, bool haveSeed, uint32_t seed, int bitsPerPixel);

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
    // Full screen: any key, any button or a mouse move of more than a few pixels asks
    // to close; in a window Escape and q do; an embedded saver never closes on input.
    intptr_t DefScreenSaverProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // The pointer's position when the saver started, for telling a nudge from a move.
    void SetPointerOrigin(int x, int y) { origin.Set(x, y); }

    static int64_t Now();

    Surface screen;        // the scene's view of the window (its size / scale); damage records what changed on it
    SurfaceDamage damage;  // attached to screen
    HostTimers timers;     // the window timers
    WindowPresenter* presenter = nullptr;  // shows screen in the window; not owned
    bool closeRequested = false;           // input (or a signal) asked the saver to end
    bool quitPosted = false;               // the window procedure posted its quit message
    uint64_t windowId = 0;                 // the X window drawn into, mixed into the clock's seed
    // The desktop picture the screen was filled with, when it is kept unchanged at the
    // screen's size; null otherwise. Not owned.
    const Surface* desktopPicture = nullptr;

private:
    RunMode mode;                    // Window, FullScreen or Embedded
    bool haveSeed;                   // seed was given on the command line
    uint32_t seed;                   // the given seed
    int bitsPerPixel;                // of the display
    PointerOrigin origin;            // where the pointer was at start, once known
};
