#include "frontend/core/session_bus.h"

#include "frontend/core/file_flags.h"

#include <cstdlib>

std::string SessionBusAddressToUse(const char* address, const char* runtimeDir) {
    if (address && *address) return {};
    if (runtimeDir && *runtimeDir == '/') {
        const std::string socket = std::string(runtimeDir) + "/bus";
        struct stat st;
        if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + socket;
    }
    // Below a device, so no such socket can ever exist: connecting fails at once.
    return "unix:path=/dev/null/no-session-bus";
}

void KeepOffNewSessionBuses() {
#ifndef _WIN32  // no D-Bus there
    const std::string address =
        SessionBusAddressToUse(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
    if (!address.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
#endif
}
