#include "frontend/core/host_timers.h"

#include <algorithm>

void HostTimers::Set(int id, int64_t now, int64_t period) {
    Kill(id);
    period = std::max<int64_t>(1, period);
    entries.push_back({id, period, now + period});
}

void HostTimers::Kill(int id) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }),
                  entries.end());
}

bool HostTimers::Running(int id) const {
    return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
}

int64_t HostTimers::WaitTime(int64_t now) const {
    if (entries.empty()) return -1;
    int64_t due = entries.front().due;
    for (const Entry& e : entries) due = std::min(due, e.due);
    return std::max<int64_t>(0, due - now);
}

int HostTimers::TakeDue(int64_t now) {
    Entry* pick = nullptr;
    for (Entry& e : entries) {
        if (e.due > now) continue;
        if (!pick || e.due < pick->due || (e.due == pick->due && e.id > pick->id)) pick = &e;
    }
    if (!pick) return 0;
    // Keep the timer's phase: the next due time is the first one of its grid after now.
    const int64_t missed = (now - pick->due) / pick->period;
    pick->due += (missed + 1) * pick->period;
    return pick->id;
}
