#include "frontend/pointer_origin.h"

#include <cstdlib>

bool GlobalPointerQueryIsTrue(const std::string& videoDriver) { return videoDriver == "x11"; }

bool AskKeyboardGrab(const std::string& videoDriver) { return videoDriver == "x11"; }

bool PointerOrigin::MovedTo(int px, int py) {
    if (!known) {
        Set(px, py);
        return false;
    }
    return std::abs(px - x) > kTolerance || std::abs(py - y) > kTolerance;
}
