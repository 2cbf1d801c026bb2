// GNOME's session over D-Bus: the idle time from mutter's idle monitor
// (org.gnome.Mutter.IdleMonitor), and the idle inhibitors from the session manager
// (org.gnome.SessionManager, which also holds what org.freedesktop.ScreenSaver inhibits).
#pragma once

#include <gio/gio.h>

#include "frontend/idle/idle_starter.h"

class GnomeIdleMonitor : public IdleMonitor {
public:
    explicit GnomeIdleMonitor(GDBusConnection* bus) : bus(bus) {}
    ~GnomeIdleMonitor() override;

    // True when the session has mutter's idle monitor.
    static bool Available(GDBusConnection* bus);

    bool Watch(int64_t milliseconds, IdleEvents* events) override;
    const char* Name() const override { return "GNOME's idle monitor"; }

private:
    static void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                         gpointer self);
    void Fired(guint32 id);
    bool AddActiveWatch();

    GDBusConnection* bus;         // the session bus; not owned
    IdleEvents* events = nullptr;  // where reports go
    guint subscription = 0;        // WatchFired
    guint32 idleWatch = 0;         // fires each time the idle time passes the set time
    guint32 activeWatch = 0;       // fires once, when the user is back
};

class GnomeInhibitors : public InhibitionProbe {
public:
    explicit GnomeInhibitors(GDBusConnection* bus) : bus(bus) {}
    ~GnomeInhibitors() override;

    static bool Available(GDBusConnection* bus);
    // Tells events when an inhibitor is added or removed.
    void Follow(IdleEvents* events);
    bool Inhibited() override;

private:
    static void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                         gpointer self);

    GDBusConnection* bus;          // the session bus; not owned
    IdleEvents* events = nullptr;  // told of changes
    guint subscriptions[2] = {0, 0};  // InhibitorAdded, InhibitorRemoved
};

// Whether a name has an owner on the bus.
bool BusNameHasOwner(GDBusConnection* bus, const char* name);
