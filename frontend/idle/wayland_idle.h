// The compositor's own idle notifications (ext-idle-notify-v1: KDE Plasma, newer sway),
// which already honour the session's idle inhibitors.
#pragma once

#include <glib.h>

#include "frontend/idle/idle_starter.h"

struct wl_display;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;

class WaylandIdleMonitor : public IdleMonitor {
public:
    WaylandIdleMonitor() = default;
    ~WaylandIdleMonitor() override;

    // Connects to WAYLAND_DISPLAY; true when the compositor offers idle notifications.
    bool Open();

    bool Watch(int64_t milliseconds, IdleEvents* events) override;
    const char* Name() const override { return "the compositor's idle notifications"; }

    // Listener and registry callbacks.
    void Idled() { events->OnIdle(); }
    void Resumed() { events->OnActive(); }
    ext_idle_notifier_v1* notifier = nullptr;  // bound by the registry callback
    wl_seat* seat = nullptr;                   // the first seat

private:
    static gboolean OnReadable(gint fd, GIOCondition condition, gpointer self);

    wl_display* display = nullptr;                    // our own connection
    ext_idle_notification_v1* notification = nullptr;  // the one watch
    IdleEvents* events = nullptr;                      // where reports go
    guint source = 0;                                  // the connection in GLib's loop
};
