// The layer-shell saver's own rules, apart from the Wayland calls: which layer and
// outputs it takes, and which input ends it.
#pragma once

#include <string>
#include <vector>

#include "frontend/core/input_policy.h"

// How the saver was started.
struct LayerShellStart {
    bool hostedByLocker = false;  // a locker that hosts savers handed over the connection
    std::string lockerOutput;     // the output it named; empty = every output
};

// A locker that hosts savers (swaylock-plugin's --command-each) runs the saver with the
// connection in WAYLAND_SOCKET and names the output in SWAYLOCK_PLUGIN_OUTPUT_NAME.
LayerShellStart LayerShellStartFrom(const char* waylandSocket, const char* lockerOutputName);

// Whether the saver covers the output called name, among outputs (every output's name,
// empty where the compositor told none). Under a locker only the output it named, or
// the only output its connection shows; otherwise every output.
bool CoversOutput(const LayerShellStart& start, const std::string& name, const std::vector<std::string>& outputs);

// Input ends the saver it started over the desktop: a key, a button, or the pointer
// moving beyond the tolerance from where it first showed on one of the saver's surfaces,
// or appearing on another output's surface. Under a locker nothing ends it (the locker
// takes the input).
class LayerInputRule {
public:
    explicit LayerInputRule(bool hostedByLocker) : hosted(hostedByLocker) {}

    bool KeyPressed() const { return !hosted; }
    bool ButtonPressed() const { return !hosted; }
    // The pointer is at (x, y) on the surface numbered surface.
    bool PointerAt(int surface, int x, int y);

private:
    bool hosted;                                   // under a locker
    int originSurface = -1;                        // where the pointer was first seen; -1 before
    InputPolicy policy{SaverMode::FullScreen};     // the move rule, measured on that surface
};
