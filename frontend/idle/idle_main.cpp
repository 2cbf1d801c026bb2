// vandrel-idle: starts the full-screen saver when the session has been idle for a while,
// for desktops without a saver framework of their own (GNOME on Wayland). It watches
// GNOME's idle monitor over D-Bus, or the compositor's idle notifications, and never
// starts the saver while an application inhibits idling. It does not lock the screen.
#include <gio/gio.h>
#include <glib-unix.h>
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frontend/idle/gnome_idle.h"
#include "frontend/idle/idle_starter.h"
#include "frontend/idle/wayland_idle.h"

namespace {
constexpr int kDefaultMinutes = 10;
constexpr int kMaxMinutes = 720;

const char kUsage[] =
    "Usage: vandrel-idle [MINUTES] [SAVER-OPTION]...\n"
    "Starts 'vandrel --fullscreen' (with the given options) after MINUTES of idle time\n"
    "(1 to 720, default 10), never while an application inhibits idling. It does not\n"
    "lock the screen: locking stays with the desktop.\n";

// Runs vandrel --fullscreen from beside this program, and reports its end.
class ChildLauncher : public SaverLauncher {
public:
    explicit ChildLauncher(std::vector<std::string> args) : args(std::move(args)) {}
    bool Launch() override;
    void Stop() {
        if (child > 0) kill(child, SIGTERM);
    }
    IdleStarter* starter = nullptr;  // told when the saver ends

private:
    static void OnExit(GPid pid, gint status, gpointer self);

    std::vector<std::string> args;  // the saver's command line
    GPid child = 0;                 // the running saver; 0 when none
};

// The saver program beside this one (the build folder, or PREFIX/bin), never through PATH.
std::string SaverProgram() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    self[n] = '\0';
    std::string path(self);
    return path.substr(0, path.rfind('/') + 1) + "vandrel";
}

bool ChildLauncher::Launch() {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &child, &error)) {
        std::fprintf(stderr, "vandrel-idle: cannot start %s: %s\n", args[0].c_str(), error->message);
        g_clear_error(&error);
        return false;
    }
    std::printf("vandrel-idle: idle; the saver started\n");
    std::fflush(stdout);
    g_child_watch_add(child, OnExit, this);
    return true;
}

void ChildLauncher::OnExit(GPid pid, gint, gpointer data) {
    auto* self = static_cast<ChildLauncher*>(data);
    g_spawn_close_pid(pid);
    self->child = 0;
    std::printf("vandrel-idle: the saver ended\n");
    std::fflush(stdout);
    if (self->starter) self->starter->OnSaverExited();
}

// MINUTES, when the first argument is one; -1 when it is a number out of range.
int TakeMinutes(int* argc, char*** argv) {
    if (*argc < 2 || (*argv)[1][0] < '0' || (*argv)[1][0] > '9') return kDefaultMinutes;
    char* end = nullptr;
    const long m = std::strtol((*argv)[1], &end, 10);
    if (*end != '\0' || m < 1 || m > kMaxMinutes) return -1;
    --*argc;
    ++*argv;
    return static_cast<int>(m);
}

gboolean OnStopSignal(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

// The session's idle watch: GNOME's monitor, else the compositor's.
std::unique_ptr<IdleMonitor> FindMonitor(GDBusConnection* bus) {
    if (bus && GnomeIdleMonitor::Available(bus)) return std::make_unique<GnomeIdleMonitor>(bus);
    auto wayland = std::make_unique<WaylandIdleMonitor>();
    if (wayland->Open()) return wayland;
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const int minutes = TakeMinutes(&argc, &argv);
    if (minutes < 0) {
        std::fprintf(stderr, "vandrel-idle: MINUTES is a whole number from 1 to %d\n%s", kMaxMinutes, kUsage);
        return 2;
    }
    std::vector<std::string> saver = {SaverProgram(), "--fullscreen"};
    for (int i = 1; i < argc; ++i) saver.push_back(argv[i]);

    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    std::unique_ptr<IdleMonitor> monitor = FindMonitor(bus);
    if (!monitor) {
        std::fputs("vandrel-idle: this session has neither GNOME's idle monitor nor the compositor's idle "
                   "notifications (on sway use swayidle: see the manual page)\n", stderr);
        return 1;
    }
    std::unique_ptr<GnomeInhibitors> inhibitors;
    if (bus && GnomeInhibitors::Available(bus)) inhibitors = std::make_unique<GnomeInhibitors>(bus);
    ChildLauncher launcher(saver);
    IdleStarter starter(&launcher, inhibitors.get());
    launcher.starter = &starter;
    if (inhibitors) inhibitors->Follow(&starter);
    if (!monitor->Watch(static_cast<int64_t>(minutes) * 60 * 1000, &starter)) return 1;
    std::printf("vandrel-idle: the saver starts after %d minute%s idle (%s%s)\n", minutes, minutes == 1 ? "" : "s",
                monitor->Name(), inhibitors ? "; idle inhibitors from the session manager" : "");
    std::fflush(stdout);

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_unix_signal_add(SIGTERM, OnStopSignal, loop);
    g_unix_signal_add(SIGINT, OnStopSignal, loop);
    g_main_loop_run(loop);
    launcher.Stop();
    g_main_loop_unref(loop);
    monitor.reset();
    inhibitors.reset();
    if (bus) g_object_unref(bus);
    return 0;
}
