#include <cstdlib>

#include "world/world.h"

namespace {
// Walks the points of a line from (x0, y0) toward (x1, y1), the end point excluded,
// calling paint(x, y) for each; the caller paints the point and its right-hand neighbour.
template <typename Paint>
void WalkLine(int x0, int y0, int x1, int y1, Paint paint) {
    const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
    const int sx = x0 > x1 ? -1 : 1, sy = y0 > y1 ? -1 : 1;
    const bool alongX = adx >= ady;
    const int n = alongX ? adx + 1 : ady + 1;
    int err = alongX ? 2 * ady - adx : 2 * adx - ady;
    const int straight = alongX ? 2 * ady : 2 * adx;
    const int diagonal = alongX ? 2 * (ady - adx) : 2 * (adx - ady);
    int x = x0, y = y0;
    for (int k = 0; k < n - 1; ++k) {
        paint(x, y);
        if (err < 0) {
            err += straight;
            if (alongX)
                x += sx;
            else
                y += sy;
        } else {
            err += diagonal;
            x += sx;
            y += sy;
        }
    }
}
}  // namespace

void CWorld::DrawPixelLine(int x0, int y0, int x1, int y1, uint32_t colour, Surface* surface) {
    if (!surface) return;
    WalkLine(x0, y0, x1, y1, [&](int x, int y) {
        surface->SetPixel(x, y, colour);
        surface->SetPixel(x + 1, y, colour);
    });
}

void CWorld::RestorePixelLine(int x0, int y0, int x1, int y1) {
    Surface* bg = view.background;
    Surface* screen = view.screen;
    if (!bg || !screen) return;
    WalkLine(x0, y0, x1, y1, [&](int x, int y) {
        if (x >= 0 && x < bg->Width() && y >= 0 && y < bg->Height()) {
            // Both pixels take the colour under the point itself.
            const uint32_t c = bg->GetPixel(x, y);
            screen->SetPixel(x, y, c);
            screen->SetPixel(x + 1, y, c);
        } else if (x + 1 >= 0 && x + 1 < bg->Width() && y >= 0 && y < bg->Height()) {
            // A point just left of the screen has no pixel to read: its right-hand
            // neighbour is restored from its own place instead.
            screen->SetPixel(x + 1, y, bg->GetPixel(x + 1, y));
        }
    });
}
