#include "frontend/idle/gnome_idle.h"

#include <cstdio>
#include <initializer_list>

namespace {
constexpr const char* kMutter = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kMutterPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kSession = "org.gnome.SessionManager";
constexpr const char* kSessionPath = "/org/gnome/SessionManager";
// The session manager's inhibit flag for "the session may not be marked idle".
constexpr guint32 kInhibitIdle = 8;

// Calls a method and returns its reply (null on failure, with a line on stderr).
GVariant* Call(GDBusConnection* bus, const char* name, const char* path, const char* iface, const char* method,
               GVariant* args, const char* replyType) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, name, path, iface, method, args,
                                                  replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (!reply) {
        std::fprintf(stderr, "vandrel-idle: %s.%s failed: %s\n", iface, method, error ? error->message : "?");
        g_clear_error(&error);
    }
    return reply;
}
}  // namespace

bool BusNameHasOwner(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                                  nullptr);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

bool GnomeIdleMonitor::Available(GDBusConnection* bus) { return BusNameHasOwner(bus, kMutter); }

GnomeIdleMonitor::~GnomeIdleMonitor() {
    if (subscription) g_dbus_connection_signal_unsubscribe(bus, subscription);
    for (guint32 id : {idleWatch, activeWatch}) {
        if (!id) continue;
        GVariant* r = Call(bus, kMutter, kMutterPath, kMutter, "RemoveWatch", g_variant_new("(u)", id), nullptr);
        if (r) g_variant_unref(r);
    }
}

bool GnomeIdleMonitor::Watch(int64_t milliseconds, IdleEvents* e) {
    events = e;
    subscription = g_dbus_connection_signal_subscribe(bus, kMutter, kMutter, "WatchFired", kMutterPath, nullptr,
                                                      G_DBUS_SIGNAL_FLAGS_NONE, OnSignal, this, nullptr);
    GVariant* reply = Call(bus, kMutter, kMutterPath, kMutter, "AddIdleWatch",
                           g_variant_new("(t)", static_cast<guint64>(milliseconds)), "(u)");
    if (!reply) return false;
    g_variant_get(reply, "(u)", &idleWatch);
    g_variant_unref(reply);
    return true;
}

bool GnomeIdleMonitor::AddActiveWatch() {
    GVariant* reply = Call(bus, kMutter, kMutterPath, kMutter, "AddUserActiveWatch", nullptr, "(u)");
    if (!reply) return false;
    g_variant_get(reply, "(u)", &activeWatch);
    g_variant_unref(reply);
    return true;
}

void GnomeIdleMonitor::OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                GVariant* parameters, gpointer self) {
    guint32 id = 0;
    if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(u)"))) g_variant_get(parameters, "(u)", &id);
    static_cast<GnomeIdleMonitor*>(self)->Fired(id);
}

void GnomeIdleMonitor::Fired(guint32 id) {
    if (id != 0 && id == idleWatch) {
        // A user-active watch fires once; a new one for each idle spell.
        if (!activeWatch) AddActiveWatch();
        events->OnIdle();
    } else if (id != 0 && id == activeWatch) {
        activeWatch = 0;
        events->OnActive();
    }
}

bool GnomeInhibitors::Available(GDBusConnection* bus) { return BusNameHasOwner(bus, kSession); }

GnomeInhibitors::~GnomeInhibitors() {
    for (guint s : subscriptions)
        if (s) g_dbus_connection_signal_unsubscribe(bus, s);
}

void GnomeInhibitors::Follow(IdleEvents* e) {
    events = e;
    const char* names[2] = {"InhibitorAdded", "InhibitorRemoved"};
    for (int i = 0; i < 2; ++i)
        subscriptions[i] = g_dbus_connection_signal_subscribe(bus, kSession, kSession, names[i], kSessionPath, nullptr,
                                                              G_DBUS_SIGNAL_FLAGS_NONE, OnSignal, this, nullptr);
}

void GnomeInhibitors::OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                               gpointer self) {
    auto* me = static_cast<GnomeInhibitors*>(self);
    if (me->events) me->events->OnInhibitionChanged();
}

bool GnomeInhibitors::Inhibited() {
    GVariant* reply =
        Call(bus, kSession, kSessionPath, kSession, "IsInhibited", g_variant_new("(u)", kInhibitIdle), "(b)");
    // When the session manager cannot be asked, starting is the safer guess than never.
    gboolean inhibited = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &inhibited);
        g_variant_unref(reply);
    }
    return inhibited;
}
