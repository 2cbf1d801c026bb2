// Where the full-screen saver's close-on-move rule measures from. X11 tells where the
// pointer is on the whole screen before the saver's window shows, so a still pointer is
// known at once. Other window systems (Wayland) tell a client only positions inside its
// own surfaces, from the moment the pointer enters them: there the first position the
// window sees is the start, and a global query (which answers 0,0 or a stale value)
// must not be taken for it.
#pragma once

#include <string>

// Whether the video driver's global pointer query is the pointer's real position.
bool GlobalPointerQueryIsTrue(const std::string& videoDriver);

// Whether the saver asks for a keyboard grab. On X11 it keeps the keys from other
// clients; a Wayland compositor gives the keys to the focused full-screen surface
// anyway and answers a grab with a dialog of its own (GNOME asks the user whether to
// allow inhibiting shortcuts), which would take the input meant to close the saver.
bool AskKeyboardGrab(const std::string& videoDriver);

// The rule itself: the start position, once known, and how far the pointer may drift.
struct PointerOrigin {
    // A pointer that drifts this far (in pixels, either way) is a user, not a nudge.
    static constexpr int kTolerance = 6;

    bool known = false;  // x, y hold the start position
    int x = 0, y = 0;    // the start position, in the window's pixels

    void Set(int px, int py) {
        known = true;
        x = px;
        y = py;
    }

    // The pointer is at (px, py): true when that is far enough from the start to end the
    // saver. The first position seen without a known start becomes the start.
    bool MovedTo(int px, int py);
};
