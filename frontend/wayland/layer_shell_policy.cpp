#include "frontend/wayland/layer_shell_policy.h"

#include <algorithm>

LayerShellStart LayerShellStartFrom(const char* waylandSocket, const char* lockerOutputName) {
    LayerShellStart s;
    s.hostedByLocker = waylandSocket && *waylandSocket;
    if (s.hostedByLocker && lockerOutputName) s.lockerOutput = lockerOutputName;
    return s;
}

bool CoversOutput(const LayerShellStart& start, const std::string& name, const std::vector<std::string>& outputs) {
    if (!start.hostedByLocker || start.lockerOutput.empty()) return true;
    if (outputs.size() == 1) return true;
    return name == start.lockerOutput;
}

void LayerInputRule::OutputAt(int surface, LayoutPosition position) {
    OutputUnplaced(surface);
    places.push_back({surface, position});
}

void LayerInputRule::OutputUnplaced(int surface) {
    places.erase(
        std::remove_if(places.begin(), places.end(), [surface](const Placed& p) { return p.surface == surface; }),
        places.end());
}

const LayerInputRule::Placed* LayerInputRule::Find(int surface) const {
    for (const Placed& p : places)
        if (p.surface == surface) return &p;
    return nullptr;
}

bool LayerInputRule::PointerAt(int surface, int x, int y) {
    if (hosted) return false;
    if (originSurface < 0) originSurface = surface;
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.x = x;
    move.y = y;
    if (surface != originSurface) {
        // On another output's surface: with both places known, the position in the origin
        // surface's own coordinates (the layout's, shifted); without them all it says is
        // that the pointer crossed over.
        const Placed* origin = Find(originSurface);
        const Placed* here = Find(surface);
        if (!origin || !here) return true;
        move.x += here->position.x - origin->position.x;
        move.y += here->position.y - origin->position.y;
    }
    return policy.Closes(move);
}
