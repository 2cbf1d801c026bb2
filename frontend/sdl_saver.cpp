// The saver on screen: an ordinary window, the full-screen saver, or a saver drawing
// into someone else's X11 window (XScreenSaver's). Runs the window procedure from an
// SDL event loop and copies to the window only what changed on the screen surface.
#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/front_ends.h"
#include "frontend/picture_fit.h"
#include "frontend/present_plan.h"
#include "frontend/sdl_host.h"
#include "frontend/sdl_sound_device.h"
#include "frontend/window_presenter.h"
#include "frontend/x11_desktop.h"

namespace {
volatile std::sig_atomic_t gStopSignal = 0; // SIGTERM or SIGINT arrived

void OnStopSignal(int) { gStopSignal = 1; }

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a wait in progress ends early
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// Longest wait for events. SDL's wait does not end when a signal arrives, so waiting
// in short slices is what lets SIGTERM end the saver well within one tick.
constexpr int64_t kMaxWaitMilliseconds = 10;

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

// XSCREENSAVER_WINDOW holds the window id in decimal or 0x hex.
bool ParseWindowId(const char* text, uint64_t* id) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const bool hex = std::strncmp(text, "0x", 2) == 0 || std::strncmp(text, "0X", 2) == 0;
    const unsigned long long v = std::strtoull(hex ? text + 2 : text, &end, hex ? 16 : 10);
    if (*end != '\0' || v == 0 || v > 0xFFFFFFFFull) return false;
    *id = v;
    return true;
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

// The whole desktop when X cannot tell: the union of SDL's displays.
void AllDisplaysBounds(SDL_Rect* all) {
    *all = {0, 0, 0, 0};
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        if (all->w == 0) {
            *all = b;
        } else {
            SDL_UnionRect(all, &b, all);
        }
    }
    if (all->w <= 0 || all->h <= 0) *all = {0, 0, 1024, 768};
}

// Where the saver's start picture comes from.
struct StartPicture {
    std::string backdrop; // --backdrop IMAGE, loaded at each size
    bool haveDesktop = false;
    Surface desktop;      // the desktop at its own size, fitted to the window at each start
};

// Fills the screen surface for a start at width x height. False (with a message) only
// when the --backdrop picture cannot be read.
bool PaintStartPicture(const StartPicture& picture, int width, int height, Surface* screen, std::string* error) {
    if (!picture.backdrop.empty()) {
        if (!LoadPicture(picture.backdrop, width, height, screen, error)) return false;
    } else if (picture.haveDesktop) {
        // A desktop of another shape than the window fills it, as a desktop would.
        FitPicture(picture.desktop, width, height, screen, PictureFit::Cover);
    } else {
        screen->Resize(width, height);
        screen->Fill(MakeColour(0, 0, 0));
    }
    if (screen->Width() != width || screen->Height() != height) {
        *error = NotEnoughMemoryMessage(width, height);
        return false;
    }
    if (screen->damage) screen->damage->MarkEverything();
    return true;
}

void PresentDamage(SdlSaverHost* host, WindowPresenter* presenter) {
    PresentPlan plan;
    PlanPresentation(host->damage, host->screen.Width(), host->screen.Height(), &plan);
    presenter->Present(host->screen, plan);
    host->damage.Clear();
}

uint32_t MessageForButton(uint8_t button, bool down) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return down ? kMsgLeftButtonDown : kMsgLeftButtonUp;
    case SDL_BUTTON_RIGHT:
        return down ? kMsgRightButtonDown : kMsgRightButtonUp;
    default:
        return down ? WM_MBUTTONDOWN : kMsgMiddleButtonUp;
    }
}

// With VANDREL_PRESENT_STATS set, one line on standard error at exit says how much was
// copied to the window per tick, beside a whole frame.
void ReportPresentation(const WindowPresenter& p, int width, int height) {
    if (!std::getenv("VANDREL_PRESENT_STATS")) return;
    const long long n = std::max(1LL, p.partialPresents), full = 4LL * width * height;
    std::fprintf(stderr,
                 "vandrel: %lld partial copies: %lld bytes and %.1f rectangles each on average (%.2f%% of a whole "
                 "frame of %lld bytes; the recorded changes were %lld bytes); %lld whole copies; through the %s\n",
                 p.partialPresents, p.partialBytes / n, static_cast<double>(p.partialRects) / n,
                 100.0 * static_cast<double>(p.partialBytes) / n / std::max(1LL, full), full, p.partialChanged / n,
                 p.fullPresents, p.UsesWindowSurface() ? "window surface" : "streaming texture");
}
}  // namespace

int RunSaverWindow(const CommandLine& cl) {
    const RunMode mode = cl.mode;
    InstallStopSignals();
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Full screen spans every monitor of the X screen: a window the window manager
    // leaves alone (it would confine a full-screen window to one monitor).
    if (mode == RunMode::FullScreen) SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");

    X11Desktop x11;
    std::string xError;
    const bool haveX = x11.Open(&xError);
    // SDL falls back to an invisible off-screen driver when it finds no display, which
    // would run the saver unseen for ever: name the driver unless the user chose one.
    if (!std::getenv("SDL_VIDEODRIVER")) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (haveX) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        } else if (mode != RunMode::Embedded && wayland && *wayland) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        } else {
            return Fail(xError);
        }
    }

    // The foreign window, checked before SDL is asked to use it.
    uint64_t target = 0;
    int width = 0, height = 0;
    if (mode == RunMode::Embedded) {
        if (!haveX) return Fail(xError);
        target = cl.windowId;
        if (target == 0) {
            const char* env = std::getenv("XSCREENSAVER_WINDOW");
            if (env && *env) {
                if (!ParseWindowId(env, &target)) return Fail("vandrel: bad XSCREENSAVER_WINDOW '" + std::string(env) + "'");
            } else {
                target = x11.RootWindowId();
            }
        }
        InstallX11ErrorHandlers(target);
        if (!x11.WindowSize(target, &width, &height)) {
            char id[32];
            std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(target));
            return Fail(std::string("vandrel: there is no window ") + id + " on display " + x11.DisplayName());
        }
    } else if (haveX) {
        InstallX11ErrorHandlers(0);
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return Fail(haveX ? std::string("vandrel: cannot start SDL video: ") + SDL_GetError()
                          : xError + " (" + SDL_GetError() + ")");
    }
    if (haveX) InstallX11ErrorHandlers(target); // SDL has put its own in place

    // The start picture is read before the saver's window is on the screen.
    StartPicture picture;
    picture.backdrop = cl.backdrop;
    if (mode == RunMode::FullScreen) {
        if (haveX) {
            x11.ScreenSize(&width, &height);
        } else {
            SDL_Rect all;
            AllDisplaysBounds(&all);
            width = all.w;
            height = all.h;
        }
    } else if (mode == RunMode::Window) {
        WindowModeSize(&width, &height);
    }
    if (picture.backdrop.empty() && haveX) {
        if (mode == RunMode::Embedded) {
            picture.haveDesktop =
                x11.ReadScreenshotProperty(target, &picture.desktop) || x11.ReadDrawable(target, &picture.desktop);
        } else {
            picture.haveDesktop = x11.ReadDrawable(x11.RootWindowId(), &picture.desktop);
        }
    }
    if (picture.backdrop.empty() && !picture.haveDesktop)
        std::fputs("vandrel: the desktop picture cannot be read here; starting from black\n", stderr);

    SDL_Window* window = nullptr;
    if (mode == RunMode::Embedded) {
        window = SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<uintptr_t>(target)));
    } else if (mode == RunMode::FullScreen) {
        const Uint32 flags = haveX ? SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR
                                   : SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow("Vandrel", 0, 0, width, height, flags);
    } else {
        window = SDL_CreateWindow("Vandrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    }
    if (!window) {
        const std::string message = std::string("vandrel: cannot open the saver window: ") + SDL_GetError();
        SDL_Quit();
        return Fail(message);
    }
    if (mode != RunMode::Embedded) SDL_GetWindowSize(window, &width, &height);
    if (mode == RunMode::FullScreen) {
        SDL_ShowCursor(SDL_DISABLE);
        SDL_RaiseWindow(window);
        SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    }
    // Whichever window the saver draws into is watched on our own connection: a foreign
    // one for its size, and any of them for being destroyed under the saver.
    if (mode != RunMode::Embedded && haveX) {
        target = X11WindowOf(window);
        InstallX11ErrorHandlers(target);
    }
    if (target != 0) x11.Watch(target);

    int bits = 32;
    if (haveX) {
        bits = x11.Depth() == 8 ? 8 : 32;
    } else if (SDL_BITSPERPIXEL(SDL_GetWindowPixelFormat(window)) == 8) {
        bits = 8;
    }
    SdlSaverHost host(mode, cl.haveSeed, cl.seed, bits);
    if (mode == RunMode::FullScreen) {
        int px = 0, py = 0;
        SDL_GetGlobalMouseState(&px, &py);
        host.SetPointerOrigin(px, py);
    }

    int status = 0;
    std::string error;
    WindowPresenter presenter;
    if (!PaintStartPicture(picture, width, height, &host.screen, &error) || !presenter.Attach(window, &error)) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        return Fail(error);
    }
    auto saver = std::make_unique<SaverWindow>(&host);
    std::unique_ptr<SoundDevice> sound;
    // The audio output is opened only when the saver will play (not in a preview, not
    // with "Sound Effects" off), and before the first tick, the first time it can play.
    auto openSoundIfWanted = [&] {
        if (!sound && saver->SaverSettings().soundEffects == 1) {
            sound = OpenSdlSoundDevice();
            SetSoundDevice(sound.get());
        }
    };
    saver->ScreenSaverProc(WM_CREATE, 0, 0);
    if (!saver->World()) {
        saver.reset();
        presenter.Detach();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return Fail(NotEnoughMemoryMessage(width, height));
    }
    openSoundIfWanted();
    host.damage.MarkEverything();
    PresentDamage(&host, &presenter);

    bool windowLost = false;
    while (!host.quitPosted) {
        const int64_t wait = host.timers.WaitTime(SdlSaverHost::Now());
        const int timeout = static_cast<int>(wait < 0 || wait > kMaxWaitMilliseconds ? kMaxWaitMilliseconds : wait);
        bool repaint = false, resize = false;
        int newWidth = width, newHeight = height;
        SDL_Event ev;
        bool have = SDL_WaitEventTimeout(&ev, timeout) != 0;
        while (have) {
            switch (ev.type) {
            case SDL_QUIT:
                host.closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) host.closeRequested = true;
                if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) repaint = true;
                break;
            case SDL_KEYDOWN:
                if (!ev.key.repeat) saver->ScreenSaverProc(WM_KEYDOWN, static_cast<uintptr_t>(ev.key.keysym.sym), 0);
                break;
            case SDL_KEYUP:
                saver->ScreenSaverProc(WM_KEYUP, static_cast<uintptr_t>(ev.key.keysym.sym), 0);
                break;
            case SDL_MOUSEMOTION:
                saver->ScreenSaverProc(WM_MOUSEMOVE, 0, PackMousePosition(ev.motion.x, ev.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                saver->ScreenSaverProc(MessageForButton(ev.button.button, ev.type == SDL_MOUSEBUTTONDOWN), 0,
                                       PackMousePosition(ev.button.x, ev.button.y));
                break;
            default:
                break;
            }
            have = SDL_PollEvent(&ev) != 0;
        }
        if (gStopSignal) host.closeRequested = true;

        if (target != 0) {
            const X11Desktop::WindowNews news = x11.Poll();
            if (news.destroyed || X11WatchedWindowLost()) {
                windowLost = true;
                host.closeRequested = true;
            }
            if (news.exposed) repaint = true;
            if (mode == RunMode::Embedded && news.resized && (news.width != width || news.height != height)) {
                resize = true;
                newWidth = news.width;
                newHeight = news.height;
            }
        }
        if (host.closeRequested) break;

        if (resize && newWidth > 0 && newHeight > 0) {
            // The scene is built for one size: a new size starts it afresh.
            saver->ScreenSaverProc(WM_DESTROY, 0, 0);
            host.quitPosted = false;
            width = newWidth;
            height = newHeight;
            SDL_PumpEvents(); // lets SDL see the new size before its surface is remade
            if (!PaintStartPicture(picture, width, height, &host.screen, &error) || !presenter.Attach(window, &error)) {
                status = Fail(error);
                break;
            }
            saver->ScreenSaverProc(WM_CREATE, 0, 0);
            if (!saver->World()) {
                status = Fail(NotEnoughMemoryMessage(width, height));
                break;
            }
            openSoundIfWanted();
            repaint = true;
        }

        const int64_t now = SdlSaverHost::Now();
        while (const int id = host.timers.TakeDue(now)) saver->ScreenSaverProc(WM_TIMER, static_cast<uintptr_t>(id), 0);
        if (repaint) saver->ScreenSaverProc(WM_PAINT, 0, 0);
        PresentDamage(&host, &presenter);
        if (target != 0 && X11WatchedWindowLost()) {
            windowLost = true;
            break;
        }
    }

    if (saver->World()) saver->ScreenSaverProc(WM_DESTROY, 0, 0);
    saver.reset();
    SetSoundDevice(nullptr);
    sound.reset();
    ReportPresentation(presenter, width, height);
    presenter.Detach();
    if (windowLost) {
        char id[32];
        std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(target));
        status = Fail(std::string("vandrel: the window ") + id + " went away");
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
