// Fitting a desktop picture to the saver's window: the same size is copied as it is,
// any other size is scaled to fit keeping its shape, centred on black (averaging the
// covered pixels when shrinking, so a shrunken desktop stays legible).
#pragma once

#include "platform/surface.h"

// dst becomes width x height. An empty src gives black.
void FitPicture(const Surface& src, int width, int height, Surface* dst);
