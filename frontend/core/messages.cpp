#include "frontend/core/messages.h"

std::string NotEnoughMemoryMessage(int width, int height) {
    return "vandrel: not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) + " scene";
}

const char* const kNoDesktopPictureMessage = "vandrel: the desktop picture cannot be read here; starting from black";
