// The window system's timers as the saver's host keeps them: each runs periodically
// until killed, like a window timer. A timer that falls behind (a slow tick, a busy
// machine) fires once and skips the periods it missed, so ticks never pile up.
#pragma once

#include <cstdint>
#include <vector>

class HostTimers {
public:
    // Starts (or restarts) timer id: first due period milliseconds after now.
    void Set(int id, int64_t now, int64_t period);
    void Kill(int id);
    bool Running(int id) const;

    // Milliseconds from now until the earliest timer is due (0 when one is due already),
    // or -1 when none runs.
    int64_t WaitTime(int64_t now) const;

    // The id of a timer due at now, which is moved to its first due time after now;
    // 0 when none is due. The earliest due comes first; on a tie the higher id, so the
    // Armageddon timer is seen before the frame timer it coincides with.
    int TakeDue(int64_t now);

private:
    struct Entry {
        int id;          // the caller's timer id
        int64_t period;  // milliseconds between firings, at least 1
        int64_t due;     // when it next fires
    };
    std::vector<Entry> entries;  // the running timers
};
