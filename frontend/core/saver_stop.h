// How a saver under a daemon ends. XScreenSaver and xsecurelock stop a saver by sending
// SIGTERM and destroying its window, in either order: both, or the signal alone, are a
// clean stop (exit 0, nothing said). A window that vanishes with no signal following
// within a moment is a fault, reported once.
#pragma once

#include <cstdint>

class SaverStop {
public:
    // How long a lost window waits for the signal that normally comes with it.
    static constexpr int64_t kGraceMilliseconds = 1000;

    enum class Verdict {
        Run,    // carry on drawing
        Wait,   // the window is gone: draw nothing, wait for the signal
        Clean,  // stop, exit 0 and say nothing
        Lost,   // stop, report the lost window, exit 1
    };

    void StopSignal() { signalled = true; }
    // The first report counts; later ones (the error and the event) change nothing.
    void WindowLost(int64_t now) {
        if (!lost) lostAt = now;
        lost = true;
    }
    bool WindowGone() const { return lost; }

    Verdict At(int64_t now) const {
        if (signalled) return Verdict::Clean;
        if (!lost) return Verdict::Run;
        return now - lostAt >= kGraceMilliseconds ? Verdict::Lost : Verdict::Wait;
    }

private:
    bool signalled = false;  // SIGTERM or SIGINT arrived
    bool lost = false;       // the window is gone
    int64_t lostAt = 0;      // when that was first seen
};
