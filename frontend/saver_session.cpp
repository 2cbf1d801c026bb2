#include "frontend/saver_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/core/pointer_origin.h"
#include "frontend/core/scale_choice.h"
#include "frontend/environment_override.h"
#include "frontend/sdl_sound_device.h"

namespace {
// SDL makes no window wider or taller than this.
constexpr int kMaxSdlWindowSide = 16384;

SaverMode ModeOf(RunMode mode) {
    if (mode == RunMode::FullScreen) return SaverMode::FullScreen;
    if (mode == RunMode::Embedded) return SaverMode::Embedded;
    return SaverMode::Window;
}

std::string HexWindowId(uint64_t id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
    return text;
}

// The ordinary window: 1024 x 768, or smaller (same shape) when the desktop is small.
void WindowModeSize(int* w, int* h) {
    *w = 1024;
    *h = 768;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const int maxW = usable.w * 9 / 10, maxH = usable.h * 9 / 10;
    if (*w <= maxW && *h <= maxH) return;
    const double scale = std::min(static_cast<double>(maxW) / *w, static_cast<double>(maxH) / *h);
    *w = std::max(160, static_cast<int>(*w * scale));
    *h = std::max(120, static_cast<int>(*h * scale));
}
}  // namespace

SaverSession::SaverSession(const CommandLine& c) : cl(c), mode(ModeOf(c.mode)), input(mode), fps(c.fps) {}

SaverSession::~SaverSession() {
    if (saver && saver->World()) saver->ScreenSaverProc(WM_DESTROY, 0, 0);
    saver.reset();
    SetSoundDevice(nullptr);
    sound.reset();
    presenter.Detach();
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();
}

bool SaverSession::FindTargetWindow(std::string* error) {
    std::string xError;
    // In a Wayland session the saver's own window is a Wayland one, even where Xwayland
    // offers X11 too (there an X11 window cannot cover the shell and the root window is
    // not the desktop); the user may still choose x11 with SDL_VIDEODRIVER.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool waylandSession = mode != SaverMode::Embedded && wayland && *wayland &&
                                (!driver || !*driver || std::strcmp(driver, "wayland") == 0);
    haveX = !waylandSession && x11.Open(&xError);
    // SDL falls back to an invisible off-screen driver when it finds no display, which
    // would run the saver unseen for ever: name the driver unless the user chose one.
    if (!driver) {
        if (haveX) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        } else if (mode != SaverMode::Embedded && wayland && *wayland) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        } else {
            *error = xError;
            return false;
        }
    }
    if (mode == SaverMode::Embedded) {
        if (!haveX) {
            *error = xError;
            return false;
        }
        if (!FindForeignWindow(error)) return false;
    } else if (haveX) {
        InstallX11ErrorHandlers(0);
    }
    if (!StartSdlVideo()) {
        *error = haveX || xError.empty() ? std::string("vandrel: cannot start SDL video: ") + SDL_GetError()
                                         : xError + " (" + SDL_GetError() + ")";
        return false;
    }
    sdlStarted = true;
    if (const char* current = SDL_GetCurrentVideoDriver()) videoDriver = current;
    if (haveX) InstallX11ErrorHandlers(target);  // SDL has put its own in place
    return true;
}

bool SaverSession::StartSdlVideo() {
    // SDL's X11 keyboard opens an input method, which reads the locale's whole table of
    // compose sequences: half a megabyte of heap, kept all run. The saver reads no typed
    // text (a key only ends it), so its input method gets no table: an empty file name.
    EnvironmentOverride noComposeTable("XCOMPOSEFILE", "");
    return SDL_Init(SDL_INIT_VIDEO) == 0;
}

bool SaverSession::FindForeignWindow(std::string* error) {
    target = cl.windowId;
    if (target == 0) {
        const char* env = std::getenv("XSCREENSAVER_WINDOW");
        if (env && *env) {
            if (!ParseWindowId(env, &target)) {
                *error = "vandrel: bad XSCREENSAVER_WINDOW '" + std::string(env) + "'";
                return false;
            }
        } else {
            target = x11.RootWindowId();
        }
    }
    InstallX11ErrorHandlers(target);
    bool inputOnly = false;
    if (!x11.WindowSize(target, &width, &height, &inputOnly)) {
        *error = "vandrel: there is no window " + HexWindowId(target) + " on display " + x11.DisplayName();
        return false;
    }
    if (inputOnly) {
        *error = "vandrel: the window " + HexWindowId(target) + " is an InputOnly window and cannot be drawn into";
        return false;
    }
    return true;
}

void SaverSession::ScreenSize(int* w, int* h) const {
    if (haveX) {
        x11.ScreenSize(w, h);
        return;
    }
    // The whole desktop when X cannot tell: the union of SDL's displays.
    SDL_Rect all{0, 0, 0, 0};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        if (all.w == 0) {
            all = b;
        } else {
            SDL_UnionRect(&all, &b, &all);
        }
    }
    if (all.w <= 0 || all.h <= 0) all = {0, 0, 1024, 768};
    *w = all.w;
    *h = all.h;
}

void SaverSession::SizeOwnWindow() {
    if (mode == SaverMode::FullScreen) ScreenSize(&width, &height);
    if (mode == SaverMode::Window) WindowModeSize(&width, &height);
}

void SaverSession::MonitorOfWindow(ScaleQuestion* q) const {
    q->screenWidth = width;
    q->screenHeight = height;
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    if (mode == SaverMode::Window && display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
        q->screenWidth = bounds.w;
        q->screenHeight = bounds.h;
    }
    float diagonal = 0, across = 0, down = 0;
    // Full screen and the real root window span monitors of any density: none is taken.
    const bool oneMonitor =
        mode == SaverMode::Window || (mode == SaverMode::Embedded && haveX && target != x11.RootWindowId());
    if (oneMonitor && display >= 0 && SDL_GetDisplayDPI(display, &diagonal, &across, &down) == 0)
        q->monitorDpi = across;
}

int SaverSession::WindowScale() const {
    ScaleQuestion q;
    q.requested = cl.scale;
    // XScreenSaver's settings dialog names its preview window; its daemon and xsecurelock
    // use --root or XSCREENSAVER_WINDOW.
    q.preview = mode == SaverMode::Embedded && cl.windowId != 0;
    q.windowWidth = width;
    q.windowHeight = height;
    MonitorOfWindow(&q);
    if (haveX) q.xftDpi = x11.XftDpi();
    q.gdkScale = std::getenv("GDK_SCALE");
    return ChooseScale(q);
}

bool SaverSession::FullScreenFits(std::string* error) const {
    if (mode != SaverMode::FullScreen || (width <= kMaxSdlWindowSide && height <= kMaxSdlWindowSide)) return true;
    *error = "vandrel: the screen is " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels, larger than the " + std::to_string(kMaxSdlWindowSide) +
             " a side a full-screen window can have; --root draws on the whole screen";
    return false;
}

bool SaverSession::OpenWindow(std::string* error) {
    if (!FullScreenFits(error)) return false;
    // On a palette screen SDL may choose a DirectColor visual whose colours show only
    // while its table is installed: ask for the screen's own visual instead.
    if (haveX && x11.Depth() == 8 && mode != SaverMode::Embedded)
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(x11.DefaultVisualId()).c_str());
    if (mode == SaverMode::Embedded) {
        window = SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<uintptr_t>(target)));
    } else if (mode == SaverMode::FullScreen) {
        const Uint32 flags = haveX ? SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR
                                   : SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow("Vandrel", 0, 0, width, height, flags);
    } else {
        // A Wayland compositor sizes a tiled window itself (sway fits it to its tile): the
        // window follows with a fresh scene. On X11 the ordinary window keeps its size.
        const Uint32 flags = haveX ? 0 : SDL_WINDOW_RESIZABLE;
        window = SDL_CreateWindow("Vandrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (!window) {
        *error = std::string("vandrel: cannot open the saver window: ") + SDL_GetError();
        return false;
    }
    if (mode != SaverMode::Embedded) SDL_GetWindowSize(window, &width, &height);
    if (mode == SaverMode::FullScreen) {
        SDL_ShowCursor(SDL_DISABLE);
        SDL_RaiseWindow(window);
        if (AskKeyboardGrab(videoDriver)) SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
        // Elsewhere the first position the window sees is the start (see pointer_origin.h).
        if (GlobalPointerQueryIsTrue(videoDriver)) {
            int px = 0, py = 0;
            SDL_GetGlobalMouseState(&px, &py);
            input.SetPointerOrigin(px, py);
        }
    }
    // Whichever window the saver draws into is watched on our own connection: a foreign
    // one for its size, and any of them for being destroyed under the saver.
    if (mode != SaverMode::Embedded && haveX && SdlX11Of(window, nullptr, &target)) InstallX11ErrorHandlers(target);
    if (target != 0) x11.Watch(target);
    MakeHost();
    return true;
}

void SaverSession::MakeHost() {
    int bits = 32;
    if (haveX) {
        bits = x11.Depth() == 8 ? 8 : 32;
    } else if (SDL_BITSPERPIXEL(SDL_GetWindowPixelFormat(window)) == 8) {
        bits = 8;
    }
    host = std::make_unique<SdlSaverHost>(cl.haveSeed, cl.seed, bits);
    host->presenter = &presenter;
    host->windowId = target;
}

bool SaverSession::PaintStart(std::string* error) {
    const int sceneW = LogicalLength(width, scale), sceneH = LogicalLength(height, scale);
    Surface start;
    if (!picture.Paint(sceneW, sceneH, &start, error)) return false;
    // The screen surface is the window's own memory where the window allows (at scale N
    // each pixel written as its block), so each changed pixel is copied once on its way
    // from the back buffer to the window (not with the -fps line, which is composed from
    // what the screen shows beneath it).
    Surface& screen = host->screen;
    if (!fps && presenter.AdoptInto(&screen)) {
        BitBlt(&screen, 0, 0, sceneW, sceneH, &start, 0, 0, SRCCOPY);
    } else {
        screen = std::move(start);
    }
    screen.damage = &host->damage;
    host->damage.MarkEverything();
    host->desktopPicture = picture.Settle(sceneW, sceneH);
    return true;
}

bool SaverSession::StartScene(std::string* error) {
    scale = WindowScale();
    _XDisplay* x = haveX ? x11.Connection() : nullptr;
    if (!presenter.Attach(window, x, target, mode != SaverMode::Embedded, width, height, scale, error)) return false;
    if (!PaintStart(error)) return false;
    if (!saver) {
        saver = std::make_unique<SaverWindow>(host.get());
        saver->SetSettingOverrides(cl.overrides);
    }
    saver->ScreenSaverProc(WM_CREATE, 0, 0);
    if (!saver->World()) {
        *error = NotEnoughMemoryMessage(LogicalLength(width, scale), LogicalLength(height, scale));
        return false;
    }
    return true;
}

bool SaverSession::RestartAtSize(int w, int h, std::string* error) {
    saver->ScreenSaverProc(WM_DESTROY, 0, 0);
    host->quitPosted = false;
    width = w;
    height = h;
    // SDL does not follow a foreign window's size by itself: tell it, so its window
    // surface is remade at the new size and the whole window is drawn.
    if (mode == SaverMode::Embedded) SDL_SetWindowSize(window, width, height);
    SDL_PumpEvents();  // lets SDL see the new size before its surface is remade
    if (!StartScene(error)) return false;
    OpenSoundIfWanted();
    return true;
}

void SaverSession::OpenSoundIfWanted() {
    if (!sound && saver->SaverSettings().soundEffects == 1) {
        sound = OpenSdlSoundDevice();
        SetSoundDevice(sound.get());
    }
}
