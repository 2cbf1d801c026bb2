#include "frontend/core/present_target.h"

void MemoryTarget::Copy(const Surface& screen, const DamageRect& r, int scale) {
    const DamageRect w = CopyScaled(screen, r, scale, memory);
    if (w.left < w.right && w.top < w.bottom) written.push_back(w);
}

void MemoryTarget::Present(const PresentFrame& frame) {
    written.clear();
    sceneRects = scenePoints = 0;
    const Surface& screen = *frame.screen;
    const bool full = frame.full || frame.plan->full;
    size_t pointsFrom = 0;
    if (inPlace) {
        // The screen is the window's memory: only name what changed.
        if (full) {
            written.push_back({0, 0, memory.width, memory.height});
        } else {
            for (const DamageRect& r : frame.plan->rects) written.push_back(r);
            pointsFrom = written.size();
            for (const DamagePoint& p : frame.plan->points) written.push_back({p.x, p.y, p.x + 1, p.y + 1});
        }
    } else if (!memory.pixels) {
        return;
    } else if (full) {
        Copy(screen, {0, 0, screen.Width(), screen.Height()}, frame.scale);
    } else {
        for (const DamageRect& r : frame.plan->rects) Copy(screen, r, frame.scale);
        pointsFrom = written.size();
        // Single pixels (darkening) are copied as they are, unmerged.
        for (const DamagePoint& p : frame.plan->points) Copy(screen, {p.x, p.y, p.x + 1, p.y + 1}, frame.scale);
    }
    sceneRects = written.size();
    scenePoints = full ? 0 : sceneRects - pointsFrom;
    LayOverlay(frame);
}

void MemoryTarget::LayOverlay(const PresentFrame& frame) {
    const Surface* box = frame.overlay;
    const int x = frame.overlayX, y = frame.overlayY;
    if (!(box && memory.pixels && box->Width() > 0 && box->Height() > 0 && x >= 0 && y >= 0 &&
          x + box->Width() <= memory.width && y + box->Height() <= memory.height))
        return;
    // The box is in window pixels already: a plain copy into its corner.
    PixelTarget corner = memory;
    corner.pixels += static_cast<size_t>(y) * memory.pitch + static_cast<size_t>(x) * memory.packing.bytesPerPixel;
    corner.width = box->Width();
    corner.height = box->Height();
    CopyScaled(*box, {0, 0, corner.width, corner.height}, 1, corner);
    written.push_back({x, y, x + corner.width, y + corner.height});
}
