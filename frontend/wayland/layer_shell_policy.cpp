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

bool LayerInputRule::PointerAt(int surface, int x, int y) {
    if (hosted) return false;
    if (originSurface < 0) originSurface = surface;
    // On another output's surface the pointer has crossed from one output to the next.
    if (surface != originSurface) return true;
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.x = x;
    move.y = y;
    return policy.Closes(move);
}
