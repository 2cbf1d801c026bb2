// The saver on screen: an ordinary window, the full-screen saver, or a saver drawing
// into someone else's X11 window (XScreenSaver's). Runs the window procedure from an
// SDL event loop and copies to the window only what changed on the screen surface.
#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/black_picture.h"
#include "frontend/fps_overlay.h"
#include "frontend/front_ends.h"
#include "frontend/instance_seed.h"
#include "frontend/picture_fit.h"
#include "frontend/pointer_origin.h"
#include "frontend/present_plan.h"
#include "frontend/saver_stop.h"
#include "frontend/sdl_host.h"
#include "frontend/sdl_sound_device.h"
#include "frontend/window_presenter.h"
#include "frontend/x11_desktop.h"
#include "frontend/xscreensaver_prefs.h"
#include "shell/display_scale.h"

namespace {
volatile std::sig_atomic_t gStopSignal = 0;  // SIGTERM or SIGINT arrived
int gWakePipe[2] = {-1, -1};                 // written by the signal handler, watched by the loop's wait

void OnStopSignal(int) {
    gStopSignal = 1;
    if (gWakePipe[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(gWakePipe[1], &byte, 1);
        errno = saved;
    }
}

void InstallStopSignals() {
    // Whichever thread the signal lands on, the byte in the pipe wakes the loop's wait.
    if (gWakePipe[0] < 0 && pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) gWakePipe[0] = gWakePipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait in progress ends early
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// Without an X connection to wait on, SDL's own wait is used, which a signal does not
// end: it waits in slices this long so SIGTERM still ends the saver within one tick.
constexpr int64_t kSliceMilliseconds = 10;
// Longest sleep when no timer runs, so the watched window is still looked at now and then.
constexpr int64_t kIdleMilliseconds = 250;

// SDL's X connection; null when SDL does not run on X11.
Display* SdlX11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// The next event SDL holds already, without asking X for more.
bool TakeQueuedEvent(SDL_Event* ev) { return SDL_PeepEvents(ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; }

// SDL reads X only when told to; each time costs a few system calls, so it is told when
// X has sent something, and now and then for its own housekeeping.
void PumpSdlEvents(int64_t* lastPump) {
    SDL_PumpEvents();
    *lastPump = SdlSaverHost::Now();
}

// Sleeps until an event may be waiting, a signal arrived or milliseconds passed (-1: the
// idle limit). With x (SDL's X connection) one poll does it, so an idle saver wakes
// once per tick; else SDL's wait in short slices. True when an SDL event is in hand in ev.
bool WaitForWork(Display* x, int64_t milliseconds, SDL_Event* ev, int64_t* lastPump) {
    if (milliseconds < 0 || milliseconds > kIdleMilliseconds) milliseconds = kIdleMilliseconds;
    if (!x || gWakePipe[0] < 0) {
        return SDL_WaitEventTimeout(ev, static_cast<int>(std::min(milliseconds, kSliceMilliseconds))) != 0;
    }
    // Events SDL or Xlib has already read from the connection would not wake the poll.
    if (TakeQueuedEvent(ev)) return true;
    if (XEventsQueued(x, QueuedAlready) > 0 || SdlSaverHost::Now() - *lastPump >= kIdleMilliseconds) {
        PumpSdlEvents(lastPump);
        if (TakeQueuedEvent(ev)) return true;
    }
    pollfd fds[2] = {{ConnectionNumber(x), POLLIN, 0}, {gWakePipe[0], POLLIN, 0}};
    if (!gStopSignal && poll(fds, 2, static_cast<int>(milliseconds)) < 0) fds[0].revents = POLLIN;
    if (fds[1].revents != 0 || gStopSignal) {
        char drain[16];
        while (read(gWakePipe[0], drain, sizeof drain) > 0) {
        }
    }
    if (fds[0].revents != 0) PumpSdlEvents(lastPump);
    return TakeQueuedEvent(ev);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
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
    std::string backdrop;  // --backdrop IMAGE, loaded at each size
    bool haveDesktop = false;
    Surface desktop;     // the desktop at its own size, fitted to the window at each start
    BlackPicture black;  // the desktop of a black start, at the scene's size
};

// Fills the screen surface for a start at width x height. False (with a message) when
// the --backdrop picture cannot be read or there is no memory for the screen.
bool PaintStartPicture(const StartPicture& picture, int width, int height, Surface* screen, std::string* error) {
    if (!picture.backdrop.empty()) {
        if (!LoadPicture(picture.backdrop, width, height, screen, error)) return false;
    } else if (picture.haveDesktop) {
        // A desktop of another shape than the window fills it, as a desktop would.
        FitPicture(picture.desktop, width, height, screen, PictureFit::Cover);
    } else {
        screen->TryResize(width, height);
        screen->Fill(MakeColour(0, 0, 0));
    }
    if (screen->Width() != width || screen->Height() != height) {
        *error = NotEnoughMemoryMessage(width, height);
        return false;
    }
    if (screen->damage) screen->damage->MarkEverything();
    return true;
}

// The process's CPU time (user and system) in milliseconds, for the -fps line.
int64_t CpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (static_cast<int64_t>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// The -fps line and the box it is composed in.
struct FpsLine {
    FpsOverlay overlay;  // counts frames, composes the box
    Surface box;         // the composed box, laid over the window by the presenter
};

// Shows what changed on the screen surface, and the -fps line at the window's own
// resolution. When the window lost what it showed, the window procedure repaints it
// whole first. newFrame: a frame tick ran since the last presentation (what the -fps
// line counts).
void PresentDamage(SdlSaverHost* host, WindowPresenter* presenter, SaverWindow* saver, FpsLine* fps = nullptr,
                   bool newFrame = false) {
    if (fps) {
        if (newFrame) fps->overlay.FrameShown(SdlSaverHost::Now(), CpuMilliseconds());
        const int w = presenter->WindowWidth(), h = presenter->WindowHeight();
        fps->overlay.Compose(host->screen, &fps->box, presenter->Scale(), w, h);
        const DamageRect r = fps->overlay.Box(w, h);
        presenter->SetOverlay(&fps->box, r.left, r.top);
    }
    static PresentPlan plan;  // kept between ticks (the window loop's thread only), so its lists stay allocated
    PlanPresentation(host->damage, host->screen.Width(), host->screen.Height(), &plan);
    const bool kept = presenter->Present(host->screen, plan);
    host->damage.Clear();
    if (kept || !saver) return;
    saver->ScreenSaverProc(WM_PAINT, 0, 0);
    host->damage.MarkEverything();
    PlanPresentation(host->damage, host->screen.Width(), host->screen.Height(), &plan);
    presenter->Present(host->screen, plan);
    host->damage.Clear();
}

uint32_t MessageForButton(uint8_t button, bool down) {
    switch (button) {
    case SDL_BUTTON_LEFT: return down ? kMsgLeftButtonDown : kMsgLeftButtonUp;
    case SDL_BUTTON_RIGHT: return down ? kMsgRightButtonDown : kMsgRightButtonUp;
    default: return down ? WM_MBUTTONDOWN : kMsgMiddleButtonUp;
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
                 p.fullPresents, p.PathName());
}

// Everything a running saver holds, from the X connection to the scene. Its destructor
// is the one place that tears the saver down, in order, whichever step failed.
struct SaverSession {
    explicit SaverSession(const CommandLine& c) : cl(c), mode(c.mode) {}
    ~SaverSession();
    SaverSession(const SaverSession&) = delete;
    SaverSession& operator=(const SaverSession&) = delete;

    const CommandLine& cl;               // the command line of this run
    RunMode mode;                        // Window, FullScreen or Embedded
    X11Desktop x11;                      // our own X connection
    bool haveX = false;                  // x11 is open
    bool sdlStarted = false;             // SDL_Init succeeded
    uint64_t target = 0;                 // the X window drawn into (foreign or ours); 0 without X
    int width = 0, height = 0;           // the window's size
    int scale = 1;                       // window pixels per scene pixel, each way
    StartPicture picture;                // where the start picture comes from
    SDL_Window* window = nullptr;        // the saver's window
    std::unique_ptr<SdlSaverHost> host;  // the window system for the procedure
    WindowPresenter presenter;           // copies the screen surface to the window
    std::unique_ptr<SaverWindow> saver;  // the window procedure and its world
    std::unique_ptr<SoundDevice> sound;  // the audio output, when the saver plays
    std::unique_ptr<FpsLine> fps;        // the -fps line; null without -fps
    SaverStop stop;                      // how a stop by the daemon ends
    std::string videoDriver;             // SDL's video driver ("x11", "wayland", ...)
    int resizedWidth = 0;                // a window the compositor resized (Wayland): its new size
    int resizedHeight = 0;
};

SaverSession::~SaverSession() {
    if (saver && saver->World()) saver->ScreenSaverProc(WM_DESTROY, 0, 0);
    saver.reset();
    SetSoundDevice(nullptr);
    sound.reset();
    presenter.Detach();
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();
}

std::string HexWindowId(uint64_t id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
    return text;
}

// Connects to X, chooses SDL's video driver, finds the foreign window to draw into
// (checked before SDL is asked to use it) and starts SDL. False with a message.
bool FindTargetWindow(SaverSession* s, std::string* error) {
    std::string xError;
    // In a Wayland session the saver's own window is a Wayland one, even where Xwayland
    // offers X11 too (there an X11 window cannot cover the shell and the root window is
    // not the desktop); the user may still choose x11 with SDL_VIDEODRIVER.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool waylandSession = s->mode != RunMode::Embedded && wayland && *wayland &&
                                (!driver || !*driver || std::strcmp(driver, "wayland") == 0);
    s->haveX = !waylandSession && s->x11.Open(&xError);
    // SDL falls back to an invisible off-screen driver when it finds no display, which
    // would run the saver unseen for ever: name the driver unless the user chose one.
    if (!driver) {
        if (s->haveX) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        } else if (s->mode != RunMode::Embedded && wayland && *wayland) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        } else {
            *error = xError;
            return false;
        }
    }

    if (s->mode == RunMode::Embedded) {
        if (!s->haveX) {
            *error = xError;
            return false;
        }
        s->target = s->cl.windowId;
        if (s->target == 0) {
            const char* env = std::getenv("XSCREENSAVER_WINDOW");
            if (env && *env) {
                if (!ParseWindowId(env, &s->target)) {
                    *error = "vandrel: bad XSCREENSAVER_WINDOW '" + std::string(env) + "'";
                    return false;
                }
            } else {
                s->target = s->x11.RootWindowId();
            }
        }
        InstallX11ErrorHandlers(s->target);
        bool inputOnly = false;
        if (!s->x11.WindowSize(s->target, &s->width, &s->height, &inputOnly)) {
            *error = "vandrel: there is no window " + HexWindowId(s->target) + " on display " + s->x11.DisplayName();
            return false;
        }
        if (inputOnly) {
            *error =
                "vandrel: the window " + HexWindowId(s->target) + " is an InputOnly window and cannot be drawn into";
            return false;
        }
    } else if (s->haveX) {
        InstallX11ErrorHandlers(0);
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = s->haveX || xError.empty() ? std::string("vandrel: cannot start SDL video: ") + SDL_GetError()
                                            : xError + " (" + SDL_GetError() + ")";
        return false;
    }
    s->sdlStarted = true;
    if (const char* driver = SDL_GetCurrentVideoDriver()) s->videoDriver = driver;
    if (s->haveX) InstallX11ErrorHandlers(s->target);  // SDL has put its own in place
    return true;
}

// Sizes the saver's own window and reads the start picture, before the window is on the screen.
void ReadStartPicture(SaverSession* s) {
    s->picture.backdrop = s->cl.backdrop;
    if (s->mode == RunMode::FullScreen) {
        if (s->haveX) {
            s->x11.ScreenSize(&s->width, &s->height);
        } else {
            SDL_Rect all;
            AllDisplaysBounds(&all);
            s->width = all.w;
            s->height = all.h;
        }
    } else if (s->mode == RunMode::Window) {
        WindowModeSize(&s->width, &s->height);
    }
    if (!s->picture.backdrop.empty()) return;  // --backdrop wins everywhere
    if (s->mode != RunMode::Embedded) {
        // Outside XScreenSaver the saver takes the desktop, as a saver of its own.
        if (s->haveX) s->picture.haveDesktop = s->x11.ReadDrawable(s->x11.RootWindowId(), &s->picture.desktop);
        if (!s->picture.haveDesktop)
            std::fputs("vandrel: the desktop picture cannot be read here; starting from black\n", stderr);
        return;
    }
    // Under XScreenSaver (or xsecurelock) the user's picture preferences decide, and
    // nothing of the screen shows when they turned grabbing off.
    const char* home = std::getenv("HOME");
    const ImagePreferences prefs = LoadImagePreferences(home ? home : "", XScreenSaverAppDefaults());
    switch (ChooseStartPicture(prefs)) {
    case StartPictureSource::Screenshot:
        // The daemon's screenshot; the screen itself only when drawing on the real root
        // window, never the pixels under someone else's window (a locker's).
        s->picture.haveDesktop =
            s->x11.ReadScreenshotProperty(s->target, &s->picture.desktop) ||
            (s->target == s->x11.RootWindowId() && s->x11.ReadDrawable(s->target, &s->picture.desktop));
        if (!s->picture.haveDesktop)
            std::fputs("vandrel: the desktop picture cannot be read here; starting from black\n", stderr);
        break;
    case StartPictureSource::RandomImage: {
        const std::vector<std::string> pictures = PicturesIn(prefs.imageDirectory);
        if (pictures.empty()) {
            std::fprintf(stderr, "vandrel: no pictures in '%s'; starting from black\n", prefs.imageDirectory.c_str());
            break;
        }
        const uint32_t pick = s->cl.haveSeed ? s->cl.seed : InstanceSeedNow(s->target);
        std::string error;
        if (LoadPictureAsIs(pictures[pick % pictures.size()], &s->picture.desktop, &error)) {
            s->picture.haveDesktop = true;
        } else {
            std::fprintf(stderr, "%s; starting from black\n", error.c_str());
        }
        break;
    }
    case StartPictureSource::Black: break;
    }
}

// The scene's scale for the window at its current size (see ChooseScale).
int WindowScale(SaverSession* s) {
    ScaleQuestion q;
    q.requested = s->cl.scale;
    // XScreenSaver's settings dialog names its preview window; its daemon and xsecurelock
    // use --root or XSCREENSAVER_WINDOW.
    q.preview = s->mode == RunMode::Embedded && s->cl.windowId != 0;
    q.windowWidth = s->width;
    q.windowHeight = s->height;
    if (s->haveX) {
        s->x11.ScreenSize(&q.screenWidth, &q.screenHeight);
        q.xftDpi = s->x11.XftDpi();
    } else {
        SDL_Rect all;
        AllDisplaysBounds(&all);
        q.screenWidth = all.w;
        q.screenHeight = all.h;
    }
    q.gdkScale = std::getenv("GDK_SCALE");
    return ChooseScale(q);
}

// Prepares a start at the window's current size: chooses the scale, attaches the
// presenter and paints the start picture at the scene's size. False with a message.
bool PrepareStart(SaverSession* s, std::string* error) {
    s->scale = WindowScale(s);
    if (!s->presenter.Attach(s->window, s->target, s->mode != RunMode::Embedded, s->width, s->height, s->scale, error))
        return false;
    const int sceneW = LogicalLength(s->width, s->scale), sceneH = LogicalLength(s->height, s->scale);
    // At scale 1 the screen surface is the window's own memory where SDL allows, so each
    // changed pixel is copied once on its way from the back buffer to the window.
    Surface& screen = s->host->screen;
    Surface start;
    if (!PaintStartPicture(s->picture, sceneW, sceneH, &start, error)) return false;
    // (Not with the -fps line, which is composed from what the screen shows beneath it.)
    if (!s->cl.fps && s->presenter.AdoptInto(&screen)) {
        BitBlt(&screen, 0, 0, sceneW, sceneH, &start, 0, 0, SRCCOPY);
    } else {
        screen = std::move(start);
    }
    screen.damage = &s->host->damage;
    s->host->damage.MarkEverything();
    // Only the scene's size of the desktop is needed from now on (a later size is fitted
    // from it): a dense screen's full picture is not kept for the whole run.
    StartPicture& p = s->picture;
    if (p.haveDesktop && p.desktop.Width() > sceneW && p.desktop.Height() > sceneH) {
        Surface reduced;
        FitPicture(p.desktop, sceneW, sceneH, &reduced, PictureFit::Cover);
        p.desktop = std::move(reduced);
    }
    // When the screen was filled with exactly the kept picture, the saver window reads the
    // desktop from it rather than keeping a second copy.
    const bool same =
        p.backdrop.empty() && p.haveDesktop && p.desktop.Width() == sceneW && p.desktop.Height() == sceneH;
    s->host->desktopPicture = same ? &p.desktop : nullptr;
    // A black start: the desktop the scene reads is black pages that take no memory.
    if (p.backdrop.empty() && !p.haveDesktop && p.black.Make(sceneW, sceneH))
        s->host->desktopPicture = p.black.Picture();
    return true;
}

// Creates (or adopts) the window, watches it on our connection, builds the host, paints
// the start picture and creates the scene. False with a message.
bool CreateSaverWindow(SaverSession* s, std::string* error) {
    // On a palette screen SDL may choose a DirectColor visual whose colours show only
    // while its table is installed: ask for the screen's own visual instead.
    if (s->haveX && s->x11.Depth() == 8 && s->mode != RunMode::Embedded)
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(s->x11.DefaultVisualId()).c_str());
    if (s->mode == RunMode::Embedded) {
        s->window = SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<uintptr_t>(s->target)));
    } else if (s->mode == RunMode::FullScreen) {
        const Uint32 flags = s->haveX ? SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR
                                      : SDL_WINDOW_FULLSCREEN_DESKTOP;
        s->window = SDL_CreateWindow("Vandrel", 0, 0, s->width, s->height, flags);
    } else {
        // A Wayland compositor sizes a tiled window itself (sway fits it to its tile): the
        // window follows with a fresh scene. On X11 the ordinary window keeps its size.
        const Uint32 flags = s->haveX ? 0 : SDL_WINDOW_RESIZABLE;
        s->window =
            SDL_CreateWindow("Vandrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s->width, s->height, flags);
    }
    if (!s->window) {
        *error = std::string("vandrel: cannot open the saver window: ") + SDL_GetError();
        return false;
    }
    if (s->mode != RunMode::Embedded) SDL_GetWindowSize(s->window, &s->width, &s->height);
    if (s->mode == RunMode::FullScreen) {
        SDL_ShowCursor(SDL_DISABLE);
        SDL_RaiseWindow(s->window);
        if (AskKeyboardGrab(s->videoDriver)) SDL_SetWindowKeyboardGrab(s->window, SDL_TRUE);
    }
    // Whichever window the saver draws into is watched on our own connection: a foreign
    // one for its size, and any of them for being destroyed under the saver.
    if (s->mode != RunMode::Embedded && s->haveX) {
        s->target = X11WindowOf(s->window);
        InstallX11ErrorHandlers(s->target);
    }
    if (s->target != 0) s->x11.Watch(s->target);

    int bits = 32;
    if (s->haveX) {
        bits = s->x11.Depth() == 8 ? 8 : 32;
    } else if (SDL_BITSPERPIXEL(SDL_GetWindowPixelFormat(s->window)) == 8) {
        bits = 8;
    }
    s->host = std::make_unique<SdlSaverHost>(s->mode, s->cl.haveSeed, s->cl.seed, bits);
    s->host->presenter = &s->presenter;
    s->host->windowId = s->target;
    // Elsewhere the first position the window sees is the start (see pointer_origin.h).
    if (s->mode == RunMode::FullScreen && GlobalPointerQueryIsTrue(s->videoDriver)) {
        int px = 0, py = 0;
        SDL_GetGlobalMouseState(&px, &py);
        s->host->SetPointerOrigin(px, py);
    }

    if (!PrepareStart(s, error)) return false;
    s->saver = std::make_unique<SaverWindow>(s->host.get());
    s->saver->SetSettingOverrides(s->cl.overrides);
    s->saver->ScreenSaverProc(WM_CREATE, 0, 0);
    if (!s->saver->World()) {
        *error = NotEnoughMemoryMessage(LogicalLength(s->width, s->scale), LogicalLength(s->height, s->scale));
        return false;
    }
    return true;
}

// The audio output is opened only when the saver will play (not in a preview, not
// with "Sound Effects" off), after the first frame and before the first tick.
void OpenSoundIfWanted(SaverSession* s) {
    if (!s->sound && s->saver->SaverSettings().soundEffects == 1) {
        s->sound = OpenSdlSoundDevice();
        SetSoundDevice(s->sound.get());
    }
}

// Delivers events and timers to the window procedure until the saver ends. Returns the
// exit status.
// Hands one SDL event to the window procedure, or notes what it asks of the loop.
void DispatchEvent(SaverSession* s, const SDL_Event& ev, bool* repaint) {
    switch (ev.type) {
    case SDL_QUIT:
        // A daemon's window is closed by the daemon, which our own watch sees.
        if (s->mode != RunMode::Embedded) s->host->closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE && s->mode != RunMode::Embedded) s->host->closeRequested = true;
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) *repaint = true;
        // An ordinary window the compositor resized starts its scene afresh at the new size.
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !s->haveX && s->mode == RunMode::Window) {
            s->resizedWidth = ev.window.data1;
            s->resizedHeight = ev.window.data2;
        }
        break;
    case SDL_KEYDOWN:
        if (!ev.key.repeat) s->saver->ScreenSaverProc(WM_KEYDOWN, static_cast<uintptr_t>(ev.key.keysym.sym), 0);
        break;
    case SDL_KEYUP: s->saver->ScreenSaverProc(WM_KEYUP, static_cast<uintptr_t>(ev.key.keysym.sym), 0); break;
    case SDL_MOUSEMOTION:
        s->saver->ScreenSaverProc(WM_MOUSEMOVE, 0, PackMousePosition(ev.motion.x, ev.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        s->saver->ScreenSaverProc(MessageForButton(ev.button.button, ev.type == SDL_MOUSEBUTTONDOWN), 0,
                                  PackMousePosition(ev.button.x, ev.button.y));
        break;
    default: break;
    }
}

// The scene is built for one size: a window of a new size starts it afresh. Returns the
// run's status when that fails, else 0.
int RestartAtSize(SaverSession* s, int width, int height) {
    s->saver->ScreenSaverProc(WM_DESTROY, 0, 0);
    s->host->quitPosted = false;
    s->width = width;
    s->height = height;
    // SDL does not follow a foreign window's size by itself: tell it, so its window
    // surface is remade at the new size and the whole window is drawn.
    if (s->mode == RunMode::Embedded) SDL_SetWindowSize(s->window, s->width, s->height);
    SDL_PumpEvents();  // lets SDL see the new size before its surface is remade
    std::string error;
    if (!PrepareStart(s, &error)) return Fail(error);
    s->saver->ScreenSaverProc(WM_CREATE, 0, 0);
    if (!s->saver->World())
        return Fail(NotEnoughMemoryMessage(LogicalLength(s->width, s->scale), LogicalLength(s->height, s->scale)));
    OpenSoundIfWanted(s);
    return 0;
}

int RunLoop(SaverSession* s) {
    SdlSaverHost& host = *s->host;
    SaverWindow* saver = s->saver.get();
    int status = 0;
    Display* const x = SdlX11Display(s->window);
    int64_t lastPump = SdlSaverHost::Now();
    while (!host.quitPosted) {
        // With the window gone no timer is served: only a signal or the slice ends the wait.
        const int64_t wait = s->stop.WindowGone() ? kSliceMilliseconds : host.timers.WaitTime(SdlSaverHost::Now());
        bool repaint = false, resize = false;
        int newWidth = s->width, newHeight = s->height;
        SDL_Event ev;
        bool have = WaitForWork(x, wait, &ev, &lastPump);
        while (have) {
            DispatchEvent(s, ev, &repaint);
            have = x ? TakeQueuedEvent(&ev) : SDL_PollEvent(&ev) != 0;
        }
        if (gStopSignal) s->stop.StopSignal();

        if (s->target != 0) {
            const X11Desktop::WindowNews news = s->x11.Poll();
            if (news.destroyed || X11WatchedWindowLost()) s->stop.WindowLost(SdlSaverHost::Now());
            if (news.exposed) repaint = true;
            if (s->mode == RunMode::Embedded && news.resized && (news.width != s->width || news.height != s->height)) {
                resize = true;
                newWidth = news.width;
                newHeight = news.height;
            }
        }
        // A gone window is drawn into no more; the signal that normally follows ends the run.
        if (s->resizedWidth > 0 && (s->resizedWidth != s->width || s->resizedHeight != s->height)) {
            resize = true;
            newWidth = s->resizedWidth;
            newHeight = s->resizedHeight;
        }
        s->resizedWidth = s->resizedHeight = 0;
        const SaverStop::Verdict verdict = s->stop.At(SdlSaverHost::Now());
        if (verdict == SaverStop::Verdict::Wait) continue;
        if (verdict != SaverStop::Verdict::Run) break;
        if (host.closeRequested) break;

        if (resize && newWidth > 0 && newHeight > 0) {
            status = RestartAtSize(s, newWidth, newHeight);
            if (status != 0) break;
            repaint = true;
        }

        const int64_t now = SdlSaverHost::Now();
        bool ticked = false;
        while (const int id = host.timers.TakeDue(now)) {
            saver->ScreenSaverProc(WM_TIMER, static_cast<uintptr_t>(id), 0);
            ticked = ticked || id == kFrameTimerId;
        }
        if (repaint) saver->ScreenSaverProc(WM_PAINT, 0, 0);
        PresentDamage(&host, &s->presenter, saver, s->fps.get(), ticked);
        if (s->target != 0 && X11WatchedWindowLost()) s->stop.WindowLost(SdlSaverHost::Now());
    }
    return status;
}
}  // namespace

int RunSaverWindow(const CommandLine& cl) {
    InstallStopSignals();
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Full screen spans every monitor of the X screen: a window the window manager
    // leaves alone (it would confine a full-screen window to one monitor).
    if (cl.mode == RunMode::FullScreen) SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    // A full-screen Wayland window has no frame to draw (libdecor would only say it has no plugin).
    if (cl.mode == RunMode::FullScreen) SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");

    SaverSession session(cl);
    std::string error;
    if (!FindTargetWindow(&session, &error)) return Fail(error);
    ReadStartPicture(&session);
    if (!CreateSaverWindow(&session, &error)) return Fail(error);
    if (cl.fps) session.fps = std::make_unique<FpsLine>();
    session.host->damage.MarkEverything();
    PresentDamage(session.host.get(), &session.presenter, session.saver.get(), session.fps.get(), true);
    // Opening the audio output takes a while on some systems: the first frame is on the
    // screen before it starts.
    OpenSoundIfWanted(&session);
    // Start-up's temporaries (the start picture, decoded pictures, the sound synthesis)
    // leave free pages inside the heap: handed back, they do not stay resident all run.
    malloc_trim(0);

    int status = RunLoop(&session);
    if (session.saver->World()) session.saver->ScreenSaverProc(WM_DESTROY, 0, 0);
    ReportPresentation(session.presenter, session.width, session.height);
    if (session.stop.At(SdlSaverHost::Now()) == SaverStop::Verdict::Lost)
        status = Fail("vandrel: the window " + HexWindowId(session.target) + " went away");
    return status;
}
