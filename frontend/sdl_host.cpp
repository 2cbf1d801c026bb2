#include "frontend/sdl_host.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "frontend/instance_seed.h"

intptr_t PackMousePosition(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

uint64_t X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<uint64_t>(info.info.x11.window);
}

SdlSaverHost::SdlSaverHost(RunMode m, bool given, uint32_t s, int bits)
    : mode(m), haveSeed(given), seed(s), bitsPerPixel(bits) {
    screen.damage = &damage;
}

int64_t SdlSaverHost::Now() { return static_cast<int64_t>(SDL_GetTicks64()); }

uint32_t SdlSaverHost::RandomSeed() { return haveSeed ? seed : InstanceSeedNow(windowId); }

void SdlSaverHost::SetTimer(int id, int64_t milliseconds) { timers.Set(id, Now(), milliseconds); }

void SdlSaverHost::RealizePalette(const unsigned char (*colours)[3]) {
    if (presenter) presenter->SetPalette(colours);
}

intptr_t SdlSaverHost::DefScreenSaverProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (mode == RunMode::Embedded) return 0;
    if (message == WM_KEYDOWN) {
        if (mode == RunMode::FullScreen || wParam == SDLK_ESCAPE || wParam == SDLK_q) closeRequested = true;
    } else if (mode == RunMode::FullScreen) {
        if (message == kMsgLeftButtonDown || message == kMsgRightButtonDown || message == WM_MBUTTONDOWN) {
            closeRequested = true;
        } else if (message == WM_MOUSEMOVE) {
            const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
            if (origin.MovedTo(x, y)) closeRequested = true;
        }
    }
    return 0;
}
