#include "frontend/core/picture_fit.h"

#include <algorithm>
#include <cstdint>

namespace {
// Enlarging: each pixel blends the four source pixels around its centre (fixed point,
// 8 fractional bits), so edges stay smooth instead of turning into steps.
void Enlarge(const Surface& src, int dw, int dh, int ox, int oy, Surface* dst) {
    const int sw = src.Width(), sh = src.Height(), width = dst->Width(), height = dst->Height();
    auto blend = [](uint32_t a, uint32_t b, int t) {
        const int r = RedOf(a) + ((RedOf(b) - RedOf(a)) * t >> 8);
        const int g = GreenOf(a) + ((GreenOf(b) - GreenOf(a)) * t >> 8);
        const int bl = BlueOf(a) + ((BlueOf(b) - BlueOf(a)) * t >> 8);
        return MakeColour(r, g, bl);
    };
    // Source position (in 1/256 pixel) of destination index i's centre, clamped to the picture.
    auto sourceAt = [](int i, int from, int to) {
        const long long p = ((2LL * i + 1) * from * 256 / (2LL * to)) - 128;
        return static_cast<int>(std::clamp<long long>(p, 0, (from - 1) * 256LL));
    };
    for (int y = std::max(0, -oy); y < std::min(dh, height - oy); ++y) {
        const int fy = sourceAt(y, sh, dh), y0 = fy >> 8, y1 = std::min(y0 + 1, sh - 1), ty = fy & 255;
        const uint32_t* r0 = src.Row(y0);
        const uint32_t* r1 = src.Row(y1);
        uint32_t* out = dst->Row(oy + y) + ox;
        for (int x = std::max(0, -ox); x < std::min(dw, width - ox); ++x) {
            const int fx = sourceAt(x, sw, dw), x0 = fx >> 8, x1 = std::min(x0 + 1, sw - 1), tx = fx & 255;
            out[x] = blend(blend(r0[x0], r0[x1], tx), blend(r1[x0], r1[x1], tx), ty);
        }
    }
}
}  // namespace

void FitPicture(const Surface& src, int width, int height, Surface* dst, PictureFit fit) {
    dst->TryResize(width, height);  // left empty (black) when memory runs out
    const int sw = src.Width(), sh = src.Height();
    if (sw <= 0 || sh <= 0 || dst->Width() <= 0) return;
    if (sw == width && sh == height) {
        BitBlt(dst, 0, 0, sw, sh, &src, 0, 0, SRCCOPY);  // rows and channel order as src keeps them
        return;
    }
    // The picture scaled to the window's width; to its height instead when that is too
    // tall (Inside) or too short (Cover). Centred, so Cover cuts both edges evenly.
    int dw = width, dh = static_cast<int>(static_cast<long long>(sh) * width / sw);
    if (fit == PictureFit::Inside ? dh > height : dh < height) {
        dh = height;
        dw = static_cast<int>(static_cast<long long>(sw) * height / sh);
    }
    dw = std::max(dw, 1);
    dh = std::max(dh, 1);
    const int ox = (width - dw) / 2, oy = (height - dh) / 2;
    if (dw > sw && dh > sh) {
        Enlarge(src, dw, dh, ox, oy, dst);
        return;
    }
    for (int y = std::max(0, -oy); y < std::min(dh, height - oy); ++y) {
        // Shrinking (or keeping one side): average the source pixels under each new one.
        // Source rows [y0, y1) land on this row; at least one.
        const int y0 = static_cast<int>(static_cast<long long>(y) * sh / dh);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / dh));
        uint32_t* out = dst->Row(oy + y) + ox;
        for (int x = std::max(0, -ox); x < std::min(dw, width - ox); ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * sw / dw);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sw / dw));
            uint64_t r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const uint32_t* row = src.Row(sy);
                for (int sx = x0; sx < x1; ++sx) {
                    r += RedOf(row[sx]);
                    g += GreenOf(row[sx]);
                    b += BlueOf(row[sx]);
                    ++n;
                }
            }
            out[x] = MakeColour(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
        }
    }
}
