#include "frontend/idle/wayland_idle.h"

#include <glib-unix.h>
#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"

namespace {
void OnGlobal(void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
    auto* self = static_cast<WaylandIdleMonitor*>(data);
    if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        self->notifier = static_cast<ext_idle_notifier_v1*>(wl_registry_bind(r, name, &ext_idle_notifier_v1_interface, 1));
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat)
        self->seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnIdled(void* data, ext_idle_notification_v1*) { static_cast<WaylandIdleMonitor*>(data)->Idled(); }
void OnResumed(void* data, ext_idle_notification_v1*) { static_cast<WaylandIdleMonitor*>(data)->Resumed(); }
const ext_idle_notification_v1_listener kNotificationListener = {OnIdled, OnResumed};
}  // namespace

WaylandIdleMonitor::~WaylandIdleMonitor() {
    if (source) g_source_remove(source);
    if (notification) ext_idle_notification_v1_destroy(notification);
    if (notifier) ext_idle_notifier_v1_destroy(notifier);
    if (seat) wl_seat_destroy(seat);
    if (display) wl_display_disconnect(display);
}

bool WaylandIdleMonitor::Open() {
    const char* name = g_getenv("WAYLAND_DISPLAY");
    if (!name || !*name) return false;
    display = wl_display_connect(nullptr);
    if (!display) return false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, this);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    return notifier && seat;
}

bool WaylandIdleMonitor::Watch(int64_t milliseconds, IdleEvents* e) {
    events = e;
    notification = ext_idle_notifier_v1_get_idle_notification(notifier, static_cast<uint32_t>(milliseconds), seat);
    ext_idle_notification_v1_add_listener(notification, &kNotificationListener, this);
    wl_display_flush(display);
    source = g_unix_fd_add(wl_display_get_fd(display), G_IO_IN, OnReadable, this);
    return true;
}

gboolean WaylandIdleMonitor::OnReadable(gint, GIOCondition condition, gpointer data) {
    auto* self = static_cast<WaylandIdleMonitor*>(data);
    if ((condition & (G_IO_ERR | G_IO_HUP)) || wl_display_dispatch(self->display) < 0) {
        // The compositor went away: the session is over.
        self->source = 0;
        g_main_context_wakeup(nullptr);
        std::exit(0);
    }
    wl_display_flush(self->display);
    return G_SOURCE_CONTINUE;
}
