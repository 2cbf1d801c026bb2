#include "frontend/event_wait.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t gStopSignal = 0;  // SIGTERM or SIGINT, once one arrived; else 0
int gWakePipe[2] = {-1, -1};                 // written by the signal handler, watched by the loop's wait

// Longest sleep when no timer runs, so the watched window is still looked at now and then.
constexpr int64_t kIdleMilliseconds = 250;

void OnStopSignal(int signal) {
    gStopSignal = signal;
    if (gWakePipe[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(gWakePipe[1], &byte, 1);
        errno = saved;
    }
}

int64_t Now() { return static_cast<int64_t>(SDL_GetTicks64()); }

// The next event SDL holds already, without asking X for more.
bool TakeQueuedEvent(SDL_Event* ev) { return SDL_PeepEvents(ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; }
}  // namespace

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

bool StopSignalled() { return gStopSignal != 0; }

void EndByStopSignal() {
    const int signal = gStopSignal;
    if (signal == 0) return;
    std::fflush(nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

EventWait::EventWait(_XDisplay* display) : x(display), lastPump(Now()) {}

// SDL reads X only when told to; each time costs a few system calls, so it is told when
// X has sent something, and now and then for its own housekeeping.
void EventWait::Pump() {
    SDL_PumpEvents();
    lastPump = Now();
}

bool EventWait::Next(SDL_Event* ev) { return x ? TakeQueuedEvent(ev) : SDL_PollEvent(ev) != 0; }

bool EventWait::Wait(int64_t milliseconds, SDL_Event* ev) {
    if (milliseconds < 0 || milliseconds > kIdleMilliseconds) milliseconds = kIdleMilliseconds;
    if (!x || gWakePipe[0] < 0) {
        return SDL_WaitEventTimeout(ev, static_cast<int>(std::min(milliseconds, kSliceMilliseconds))) != 0;
    }
    // Events SDL or Xlib has already read from the connection would not wake the poll.
    if (TakeQueuedEvent(ev)) return true;
    if (XEventsQueued(x, QueuedAlready) > 0 || Now() - lastPump >= kIdleMilliseconds) {
        Pump();
        if (TakeQueuedEvent(ev)) return true;
    }
    pollfd fds[2] = {{ConnectionNumber(x), POLLIN, 0}, {gWakePipe[0], POLLIN, 0}};
    if (!gStopSignal && poll(fds, 2, static_cast<int>(milliseconds)) < 0) fds[0].revents = POLLIN;
    if (fds[1].revents != 0 || gStopSignal) {
        char drain[16];
        while (read(gWakePipe[0], drain, sizeof drain) > 0) {
        }
    }
    if (fds[0].revents != 0) Pump();
    return TakeQueuedEvent(ev);
}
