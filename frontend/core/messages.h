// The lines every host says the same way.
#pragma once

#include <string>

// What the saver says when memory for a width x height scene cannot be had.
std::string NotEnoughMemoryMessage(int width, int height);

// What a host says once when it has no desktop picture to start from.
extern const char* const kNoDesktopPictureMessage;
