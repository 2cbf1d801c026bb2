#include "frontend/picture_fit.h"

#include <algorithm>
#include <cstdint>

void FitPicture(const Surface& src, int width, int height, Surface* dst) {
    dst->Resize(width, height);
    const int sw = src.Width(), sh = src.Height();
    if (sw <= 0 || sh <= 0 || dst->Width() <= 0) return;
    if (sw == width && sh == height) {
        std::copy(src.Pixels(), src.Pixels() + static_cast<size_t>(sw) * sh, dst->Pixels());
        return;
    }
    // The largest box of the picture's shape inside the window, centred.
    int dw = width, dh = static_cast<int>(static_cast<long long>(sh) * width / sw);
    if (dh > height) {
        dh = height;
        dw = static_cast<int>(static_cast<long long>(sw) * height / sh);
    }
    dw = std::max(dw, 1);
    dh = std::max(dh, 1);
    const int ox = (width - dw) / 2, oy = (height - dh) / 2;
    for (int y = 0; y < dh; ++y) {
        // Source rows [y0, y1) land on this row; at least one.
        const int y0 = static_cast<int>(static_cast<long long>(y) * sh / dh);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / dh));
        uint32_t* out = dst->Row(oy + y) + ox;
        for (int x = 0; x < dw; ++x) {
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
