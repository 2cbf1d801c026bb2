// Fitting a desktop picture to the saver's window: the same size is copied as it is,
// any other size is scaled keeping its shape and centred (averaging the covered pixels
// when shrinking, so a shrunken desktop stays legible).
#pragma once

#include "platform/surface.h"

enum class PictureFit {
    Inside,  // the whole picture shows, black bars where the shapes differ
    Cover,   // the picture fills the window, its edges cut where the shapes differ
};

// dst becomes width x height. An empty src gives black.
void FitPicture(const Surface& src, int width, int height, Surface* dst, PictureFit fit = PictureFit::Inside);
