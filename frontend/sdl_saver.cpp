// The saver on screen: runs the window procedure from an SDL event loop and copies to
// the window only what changed on the screen surface (see saver_session.h).
#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "frontend/core/session_bus.h"
#include "frontend/event_wait.h"
#include "frontend/front_ends.h"
#include "frontend/saver_session.h"
#include "frontend/sdl_input.h"

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

// The process's CPU time (user and system) in milliseconds, for the -fps line.
int64_t CpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (static_cast<int64_t>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}
}  // namespace

int SaverSession::Run() {
    std::string error;
    if (!FindTargetWindow(&error)) return Fail(error);
    SizeOwnWindow();
    ReadStartPicture();
    if (!OpenWindow(&error) || !StartScene(&error)) return Fail(error);
    host->damage.MarkEverything();
    Present(true);
    // Opening the audio output takes a while on some systems: the first frame is on the
    // screen before it starts.
    OpenSoundIfWanted();
    // Start-up's temporaries (the start picture, decoded pictures, the sound synthesis)
    // leave free pages inside the heap: handed back, they do not stay resident all run.
    malloc_trim(0);
    return Finish(Loop());
}

void SaverSession::ComposeFps(bool newFrame) {
    if (newFrame) fpsLine.FrameShown(SdlSaverHost::Now(), CpuMilliseconds());
    const int w = presenter.WindowWidth(), h = presenter.WindowHeight();
    fpsLine.Compose(host->screen, &fpsBox, presenter.Scale(), w, h);
    const DamageRect r = fpsLine.Box(w, h);
    presenter.SetOverlay(&fpsBox, r.left, r.top);
}

void SaverSession::Present(bool newFrame) {
    if (fps) ComposeFps(newFrame);
    PlanPresentation(host->damage, host->screen.Width(), host->screen.Height(), &plan);
    const bool kept = presenter.Present(host->screen, plan);
    host->damage.Clear();
    if (kept) return;
    saver->ScreenSaverProc(WM_PAINT, 0, 0);
    host->damage.MarkEverything();
    PlanPresentation(host->damage, host->screen.Width(), host->screen.Height(), &plan);
    presenter.Present(host->screen, plan);
    host->damage.Clear();
}

void SaverSession::DispatchEvent(const SDL_Event& ev, bool* repaint) {
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED) *repaint = true;
    // An ordinary window the compositor resized starts its scene afresh at the new size.
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !haveX &&
        mode == SaverMode::Window) {
        resizedWidth = ev.window.data1;
        resizedHeight = ev.window.data2;
    }
    InputEvent in;
    if (InputFromSdlEvent(ev, &in) && input.Closes(in)) closeRequested = true;
}

bool SaverSession::FollowWatchedWindow(bool* repaint, int* newWidth, int* newHeight) {
    if (resizedWidth > 0 && resizedHeight > 0 && (resizedWidth != width || resizedHeight != height)) {
        *newWidth = resizedWidth;
        *newHeight = resizedHeight;
        resizedWidth = resizedHeight = 0;
        return true;
    }
    if (target == 0) return false;
    const X11Desktop::WindowNews news = x11.Poll();
    if (news.destroyed || X11WatchedWindowLost()) stop.WindowLost(SdlSaverHost::Now());
    if (news.exposed) *repaint = true;
    if (mode != SaverMode::Embedded || !news.resized || (news.width == width && news.height == height)) return false;
    *newWidth = news.width;
    *newHeight = news.height;
    return news.width > 0 && news.height > 0;
}

bool SaverSession::RunDueTimers() {
    const int64_t now = SdlSaverHost::Now();
    bool ticked = false;
    while (const int id = host->timers.TakeDue(now)) {
        if (id == kFrameTimerId) presenter.BeforeDrawing();
        saver->ScreenSaverProc(WM_TIMER, static_cast<uintptr_t>(id), 0);
        ticked = ticked || id == kFrameTimerId;
    }
    return ticked;
}

int SaverSession::Loop() {
    _XDisplay* x = nullptr;
    SdlX11Of(window, &x, nullptr);
    EventWait events(x);
    while (!host->quitPosted) {
        // With the window gone no timer is served: only a signal or the slice ends the wait.
        const int64_t wait = stop.WindowGone() ? kSliceMilliseconds : host->timers.WaitTime(SdlSaverHost::Now());
        bool repaint = false;
        SDL_Event ev;
        for (bool have = events.Wait(wait, &ev); have; have = events.Next(&ev)) DispatchEvent(ev, &repaint);
        if (StopSignalled()) stop.StopSignal();
        int newWidth = width, newHeight = height;
        const bool resize = FollowWatchedWindow(&repaint, &newWidth, &newHeight);
        // A gone window is drawn into no more; the signal that normally follows ends the run.
        const SaverStop::Verdict verdict = stop.At(SdlSaverHost::Now());
        if (verdict == SaverStop::Verdict::Wait) continue;
        if (verdict != SaverStop::Verdict::Run || closeRequested) break;
        if (resize) {
            std::string error;
            if (!RestartAtSize(newWidth, newHeight, &error)) return Fail(error);
            repaint = true;
        }
        const bool ticked = RunDueTimers();
        if (repaint) {
            presenter.BeforeDrawing();
            saver->ScreenSaverProc(WM_PAINT, 0, 0);
        }
        Present(ticked);
        if (target != 0 && X11WatchedWindowLost()) stop.WindowLost(SdlSaverHost::Now());
    }
    return 0;
}

void SaverSession::ReportPresentation() const {
    if (!std::getenv("VANDREL_PRESENT_STATS")) return;
    const WindowPresenter& p = presenter;
    const long long n = std::max(1LL, p.partialPresents), full = 4LL * width * height;
    std::fprintf(stderr,
                 "vandrel: %lld partial copies: %lld bytes and %.1f rectangles each on average (%.2f%% of a whole "
                 "frame of %lld bytes; the recorded changes were %lld bytes); %lld whole copies; through the %s\n",
                 p.partialPresents, p.partialBytes / n, static_cast<double>(p.partialRects) / n,
                 100.0 * static_cast<double>(p.partialBytes) / n / std::max(1LL, full), full, p.partialChanged / n,
                 p.fullPresents, p.PathName());
}

int SaverSession::Finish(int status) {
    if (saver && saver->World()) saver->ScreenSaverProc(WM_DESTROY, 0, 0);
    ReportPresentation();
    if (stop.At(SdlSaverHost::Now()) == SaverStop::Verdict::Lost) {
        char id[32];
        std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(target));
        status = Fail(std::string("vandrel: the window ") + id + " went away");
    }
    return status;
}

int RunSaverWindow(const CommandLine& cl) {
    InstallStopSignals();
    KeepOffNewSessionBuses();
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Full screen spans every monitor of the X screen: a window the window manager
    // leaves alone (it would confine a full-screen window to one monitor).
    if (cl.mode == RunMode::FullScreen) SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    // A full-screen Wayland window has no frame to draw (libdecor would only say it has no plugin).
    if (cl.mode == RunMode::FullScreen) SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    int status = 0;
    {
        SaverSession session(cl);
        status = session.Run();
    }
    if (status == 0) EndByStopSignal();
    return status;
}
