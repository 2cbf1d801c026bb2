// The saver window's procedure: builds the surfaces and the world on creation, drives
// the world from the frame and Armageddon timers, repaints, and tears it all down.
// A front end (the SDL2 window or the headless driver) delivers the messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/core/messages.h"
#include "platform/settings.h"
#include "platform/surface.h"
#include "shell/setting_overrides.h"
#include "world/world.h"

// Messages a front end delivers, named after the window messages they stand for.
enum SaverMessage : uint32_t {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_PAINT = 0x000F,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
};

constexpr int kFrameTimerId = 1;       // every 30 ms
constexpr int kArmageddonTimerId = 2;  // one-shot, armageddonTime seconds
constexpr int kFrameMilliseconds = 30;

// What the window procedure needs of the window system.
class SaverHost {
public:
    virtual ~SaverHost() = default;

    // The client size of the saver window.
    virtual int ClientWidth() = 0;
    virtual int ClientHeight() = 0;
    // 8 for a palette display, else 24 or 32.
    virtual int BitsPerPixel() { return 32; }
    // The window's own surface, W x H, holding what the monitor shows when the window
    // is created (the desktop picture, or black).
    virtual Surface* ScreenSurface() = 0;
    virtual void SetTimer(int id, int64_t milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
    // The whole window must be copied from the screen surface.
    virtual void InvalidateAll() {}
    // The world's 256-colour palette for an 8-bit display.
    virtual void RealizePalette(const unsigned char (*)[3]) {}
    virtual void PostQuit() {}
    // The seed for the random source: the time of day in seconds unless overridden.
    virtual uint32_t RandomSeed() = 0;
    // The picture the host filled the screen surface with before creation, when it is of
    // the client size and the host keeps it unchanged for the life of the window: the
    // window then reads the desktop from it instead of keeping a copy of its own.
    virtual const Surface* DesktopPicture() { return nullptr; }
    // A host that runs with settings of its own (a benchmark) fills them in and returns
    // true; the window then reads no settings file.
    virtual bool FixedSettings(Settings*) { return false; }
    // The library's default handling; its result is what the procedure returns.
    virtual intptr_t DefScreenSaverProc(uint32_t, uintptr_t, intptr_t) { return 0; }
};


class SaverWindow {
public:
    explicit SaverWindow(SaverHost* host);
    ~SaverWindow();

    // The window procedure: handles the message, then passes it to DefScreenSaverProc.
    intptr_t ScreenSaverProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Settings this run takes instead of the stored ones, from the next creation on.
    void SetSettingOverrides(const SettingOverrides& o) { overrides = o; }

    // Null when creation failed for want of memory (the world or a W x H surface).
    CWorld* World() { return world.get(); }
    const Settings& SaverSettings() const { return settings; }
    bool surfacesReady = false;    // true from the end of creation on
    bool armageddonArmed = false;  // the Armageddon timer is pending

private:
    void OnCreate();
    // The eight surfaces, in the world's order; startDesktop: the desktop as it was at start.
    void HandSurfacesToWorld(const Surface* startDesktop);
    void OnTimer(uintptr_t id);
    void OnDestroy();
    void CopyBackBufferToScreen();
    void ArmArmageddonTimer();

    SaverHost* host;                // the window system; not owned
    Settings settings;              // the saver's own record
    SettingOverrides overrides;     // the command line's settings, applied after loading
    Surface* screen = nullptr;      // the window's surface; owned by the host
    Surface background;             // the scene without sprites
    Surface backBuffer;             // the composed frame
    Surface sheet;                  // sprite sheet picture
    Surface mask;                   // sprite mask picture
    Surface savedBackground;        // the background kept over a finale; empty at other times
    Surface plinth;                 // the tile picture
    Surface desktop;                // the screen as it was at start, unless the host keeps it
    std::unique_ptr<CWorld> world;  // the scene
};
