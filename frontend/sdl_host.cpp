#include "frontend/sdl_host.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "frontend/core/instance_seed.h"

bool SdlX11Of(SDL_Window* window, _XDisplay** display, uint64_t* x11Window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    if (display) *display = info.info.x11.display;
    if (x11Window) *x11Window = static_cast<uint64_t>(info.info.x11.window);
    return true;
}

SdlSaverHost::SdlSaverHost(bool given, uint32_t s, int bits) : haveSeed(given), seed(s), bitsPerPixel(bits) {
    screen.damage = &damage;
}

int64_t SdlSaverHost::Now() { return static_cast<int64_t>(SDL_GetTicks64()); }

uint32_t SdlSaverHost::RandomSeed() { return haveSeed ? seed : InstanceSeedNow(windowId); }

void SdlSaverHost::SetTimer(int id, int64_t milliseconds) { timers.Set(id, Now(), milliseconds); }

void SdlSaverHost::RealizePalette(const unsigned char (*colours)[3]) {
    if (presenter) presenter->SetPalette(colours);
}
