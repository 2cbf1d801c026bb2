// The idle starter's rules: start the full-screen saver once the session has been idle
// for the set time, never while an application inhibits idling (a video, a talk), and
// never twice at once. It is not a lock: locking stays with the desktop.
#pragma once

#include <cstdint>

// Reports from whatever watches the session (GNOME's idle monitor over D-Bus, the
// compositor's idle notifications).
class IdleEvents {
public:
    virtual ~IdleEvents() = default;
    virtual void OnIdle() = 0;                // idle for the set time
    virtual void OnActive() = 0;              // the user is back
    virtual void OnInhibitionChanged() = 0;   // an inhibitor came or went: ask again
};

// Watches the session's idle time and reports to events.
class IdleMonitor {
public:
    virtual ~IdleMonitor() = default;
    // Starts watching for milliseconds of idle time; false when it cannot.
    virtual bool Watch(int64_t milliseconds, IdleEvents* events) = 0;
    virtual const char* Name() const = 0;  // for messages: "GNOME's idle monitor", ...
};

// Whether an application inhibits idling now.
class InhibitionProbe {
public:
    virtual ~InhibitionProbe() = default;
    virtual bool Inhibited() = 0;
};

// Starts the saver; its end comes back through IdleStarter::OnSaverExited.
class SaverLauncher {
public:
    virtual ~SaverLauncher() = default;
    virtual bool Launch() = 0;  // false when the saver could not be started
};

class IdleStarter : public IdleEvents {
public:
    // probe may be null (nothing to ask: the monitor itself honours inhibitors).
    IdleStarter(SaverLauncher* launcher, InhibitionProbe* probe) : launcher(launcher), probe(probe) {}

    void OnIdle() override;
    void OnActive() override { idle = false; }
    void OnInhibitionChanged() override;
    // The saver ended (closed on input, or failed). It is not started again until the
    // session has been active and then idle for the set time once more.
    void OnSaverExited() {
        running = false;
        idle = false;
    }

    bool SaverRunning() const { return running; }
    int Launches() const { return launches; }

private:
    void StartIfDue();

    SaverLauncher* launcher;  // starts the saver; not owned
    InhibitionProbe* probe;   // asked before each start; not owned, may be null
    bool idle = false;        // idle for the set time, not active since
    bool inhibited = false;   // as the probe last said
    bool running = false;     // a saver started by us runs
    int launches = 0;         // savers started, for the log and the tests
};
