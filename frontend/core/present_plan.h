// Turns what changed on the screen surface during a tick into the rectangles the front
// end copies to the window: overlapping and neighbouring changes are merged so the
// window system gets a modest number of copies, without copying much that did not change.
#pragma once

#include <vector>

#include "platform/surface.h"

struct PresentPlan {
    std::vector<DamageRect> rects;  // what to copy, inside the surface, in no particular order
    // Single pixels to copy besides the rectangles (darkened pixels, lightning), inside the
    // surface; empty when the whole surface is copied. Some may lie inside a rectangle.
    std::vector<DamagePoint> points;
    bool full = false;      // copy the whole surface instead (rects then holds just that)
    long long pixels = 0;   // pixels the rectangles and points cover
    long long changed = 0;  // pixels of the recorded changes (overlaps counted each time)
};

// Builds the plan for a width x height surface from its damage record. The whole surface
// is copied when the record says so or when the changes cover most of it anyway.
void PlanPresentation(const SurfaceDamage& damage, int width, int height, PresentPlan* plan);

// The merging rule for two changed rectangles: they become their bounding box when it
// holds no more unchanged pixels than one more copy to the window is worth.
bool WorthMerging(const DamageRect& a, const DamageRect& b);
