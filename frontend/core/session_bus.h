// Keeps the programs from starting a D-Bus session bus of their own. Without
// DBUS_SESSION_BUS_ADDRESS (XScreenSaver often starts its hacks so), libdbus, when SDL or
// GTK first asks for the session bus, launches dbus-launch and a dbus-daemon that
// outlive the saver until the X server ends. Such a new bus holds nobody the saver
// could talk to, so nothing is lost by not starting it.
#pragma once

#include <string>

// The session bus address to use when DBUS_SESSION_BUS_ADDRESS is not set: the user's
// bus at XDG_RUNTIME_DIR/bus when that socket exists (where libdbus would look too),
// else an address that cannot connect, so nothing is launched. Empty when the variable
// is set (it is then left alone).
std::string SessionBusAddressToUse(const char* address, const char* runtimeDir);

// Sets DBUS_SESSION_BUS_ADDRESS as above; called before SDL or GTK start.
void KeepOffNewSessionBuses();
