// Where the full-screen saver's close-on-move rule measures from, by video driver. X11
// tells where the pointer is on the whole screen before the saver's window shows, so a
// still pointer is known at once. Other window systems (Wayland) tell a client only
// positions inside its own surfaces, from the moment the pointer enters them: there the
// first position the window sees is the start (InputPolicy without an origin), and a
// global query (which answers 0,0 or a stale value) must not be taken for it.
#pragma once

#include <string>

// Whether the video driver's global pointer query is the pointer's real position.
bool GlobalPointerQueryIsTrue(const std::string& videoDriver);

// Whether the saver asks for a keyboard grab. On X11 it keeps the keys from other
// clients; a Wayland compositor gives the keys to the focused full-screen surface
// anyway and answers a grab with a dialog of its own (GNOME asks the user whether to
// allow inhibiting shortcuts), which would take the input meant to close the saver.
bool AskKeyboardGrab(const std::string& videoDriver);
