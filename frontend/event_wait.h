// Waiting for the saver's next piece of work: an SDL event, a timer falling due, or a
// stop signal (SIGTERM, SIGINT), which ends any wait within one tick.
#pragma once

#include <cstdint>

union SDL_Event;
struct _XDisplay;

// Catches SIGTERM and SIGINT; a wait in progress then ends early.
void InstallStopSignals();
// A stop signal arrived.
bool StopSignalled();
// After a clean teardown, a saver stopped by a signal ends by that signal, as hacks do:
// XScreenSaver takes an exit with status 0 after its SIGTERM for an abnormal end.
// Returns only when no stop signal arrived.
void EndByStopSignal();

// Without an X connection to wait on, SDL's own wait is used, which a signal does not
// end: it waits in slices this long so SIGTERM still ends the saver within one tick.
constexpr int64_t kSliceMilliseconds = 10;

class EventWait {
public:
    // x: SDL's X connection, null when SDL does not run on X11.
    explicit EventWait(_XDisplay* x);

    // Sleeps until an event may be waiting, a signal arrived or milliseconds passed (-1:
    // the idle limit). With an X connection one poll does it, so an idle saver wakes once
    // per tick; else SDL's wait in short slices. True when an event is in hand in ev.
    bool Wait(int64_t milliseconds, SDL_Event* ev);
    // The next event already read, without waiting; false when there is none.
    bool Next(SDL_Event* ev);

private:
    void Pump();

    _XDisplay* x;          // SDL's X connection; null without X
    int64_t lastPump = 0;  // when SDL last read X
};
