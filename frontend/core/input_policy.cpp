#include "frontend/core/input_policy.h"

#include <cstdlib>

void InputPolicy::SetPointerOrigin(int x, int y) {
    haveOrigin = true;
    originX = x;
    originY = y;
}

bool InputPolicy::Closes(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    // A daemon's window is closed by the daemon (a signal, the window destroyed), never by input.
    if (mode == SaverMode::Embedded) return false;
    switch (e.kind) {
    case Kind::CloseAsked: return true;
    case Kind::KeyDown:
        if (e.repeat) return false;
        return mode == SaverMode::FullScreen || e.key == InputEvent::Key::Escape || e.key == InputEvent::Key::Q;
    case Kind::ButtonDown: return mode == SaverMode::FullScreen;
    case Kind::PointerMove:
        if (mode != SaverMode::FullScreen) return false;
        if (!haveOrigin) {
            SetPointerOrigin(e.x, e.y);
            return false;
        }
        return std::abs(e.x - originX) > kPointerTolerance || std::abs(e.y - originY) > kPointerTolerance;
    case Kind::KeyUp:
    case Kind::ButtonUp: return false;
    }
    return false;
}
