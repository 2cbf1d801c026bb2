#include "frontend/wayland/layer_shell_policy.h"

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

bool LayerInputRule::PointerAt(int surface, int x, int y, const PlaceOf& placeOf) {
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
        const std::optional<LayoutPosition> origin = placeOf ? placeOf(originSurface) : std::nullopt;
        const std::optional<LayoutPosition> here = placeOf ? placeOf(surface) : std::nullopt;
        if (!origin || !here) return true;
        move.x += here->x - origin->x;
        move.y += here->y - origin->y;
    }
    return policy.Closes(move);
}
