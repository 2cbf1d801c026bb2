// The layer-shell saver's own rules, apart from the Wayland calls: which layer and
// outputs it takes, and which input ends it.
#pragma once

#include <functional>
#include <optional>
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

// Where an output's top-left corner sits in the compositor's layout, in logical units
// (the layer surfaces' own units).
struct LayoutPosition {
    int x = 0, y = 0;
};

// Input ends the saver it started over the desktop: a key, a button, or the pointer
// moving beyond the tolerance from where it first showed on one of the saver's surfaces.
// On another output's surface the move is measured in the compositor's layout, so a
// nudge across the seam between two monitors counts as little as one inside a monitor;
// where either output's place in the layout is not known, appearing there ends it.
// Under a locker nothing ends it (the locker takes the input).
class LayerInputRule {
public:
    explicit LayerInputRule(bool hostedByLocker) : hosted(hostedByLocker) {}

    bool KeyPressed() const { return !hosted; }
    bool ButtonPressed() const { return !hosted; }
    // Where the output under the surface numbered surface sits in the layout, if known
    // (not told yet, or the output is gone: unknown). Asked at each pointer report, so a
    // layout changed while the saver runs counts as it is now.
    using PlaceOf = std::function<std::optional<LayoutPosition>(int surface)>;
    // The pointer is at (x, y) on the surface numbered surface; without placeOf no place
    // is known.
    bool PointerAt(int surface, int x, int y, const PlaceOf& placeOf = {});

private:
    bool hosted;                                // under a locker
    int originSurface = -1;                     // where the pointer was first seen; -1 before
    InputPolicy policy{SaverMode::FullScreen};  // the move rule, in that surface's coordinates
};
