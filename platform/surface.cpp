#include "platform/surface.h"

#include <algorithm>
#include <exception>

SurfaceDamage::SurfaceDamage() : everything(false) { rects.reserve(4096); }

void SurfaceDamage::Add(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    // Pixels painted along a row (lightning, its restore) join the previous rectangle.
    if (!rects.empty()) {
        DamageRect& last = rects.back();
        if (last.top == top && last.bottom == bottom && left <= last.right && right >= last.left) {
            last.left = left < last.left ? left : last.left;
            last.right = right > last.right ? right : last.right;
            return;
        }
    }
    rects.push_back({left, top, right, bottom});
}

Surface::Surface(int w, int h) { Resize(w, h); }

void Surface::Resize(int w, int h) {
    if (w < 1 || h < 1) {
        width = height = 0;
        pixels.clear();
        return;
    }
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * h, 0u);
}

bool Surface::TryResize(int w, int h) {
    try {
        Resize(w, h);
    } catch (const std::exception&) {
        // Out of memory, or more pixels than a vector can hold. The old pixels go too,
        // so a failed screen-sized surface holds no memory.
        width = height = 0;
        std::vector<uint32_t>().swap(pixels);
        return false;
    }
    return true;
}

void Surface::SetPixel(int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<size_t>(y) * width + x] = colour & 0x00FFFFFFu;
    if (damage) damage->Add(x, y, x + 1, y + 1);
}

void Surface::Fill(uint32_t colour) {
    std::fill(pixels.begin(), pixels.end(), colour);
    if (damage) damage->MarkEverything();
}

void BitBlt(Surface* dst, int x, int y, int w, int h, const Surface* src, int sx, int sy, uint32_t rop) {
    if (!dst || w <= 0 || h <= 0) return;
    const bool needsSource = rop != BLACKNESS;
    if (needsSource && !src) return;

    // Clip the destination block to the destination surface.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, dst->Width()), y1 = std::min(y + h, dst->Height());
    if (needsSource) {
        // ...and the matching source block to the source surface.
        x0 = std::max(x0, x - sx);
        y0 = std::max(y0, y - sy);
        x1 = std::min(x1, x - sx + src->Width());
        y1 = std::min(y1, y - sy + src->Height());
    }
    if (x0 >= x1 || y0 >= y1) return;

    const int n = x1 - x0;
    for (int row = y0; row < y1; ++row) {
        uint32_t* d = dst->Row(row) + x0;
        if (!needsSource) {
            std::fill(d, d + n, 0u);
            continue;
        }
        const uint32_t* s = src->Row(row - y + sy) + (x0 - x + sx);
        switch (rop) {
        case SRCCOPY:
            std::copy(s, s + n, d);
            break;
        case SRCAND:
            for (int i = 0; i < n; ++i) d[i] &= s[i];
            break;
        case SRCPAINT:
            for (int i = 0; i < n; ++i) d[i] |= s[i];
            break;
        default:
            break;
        }
    }
    if (dst->damage) dst->damage->Add(x0, y0, x1, y1);
}
