#include "frontend/core/fps_overlay.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kGlyphWidth = 5, kGlyphHeight = 7;  // the font's cell, before scaling
constexpr int kScale = 2;                         // each font pixel as 2 x 2
constexpr int kMargin = 6;                        // from the window's edges and around the text

// A 5 x 7 font of just what the line needs: each glyph is seven rows of five bits.
struct Glyph {
    char c;
    uint8_t rows[kGlyphHeight];
};
const Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
};

const Glyph* GlyphOf(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;  // a space, or anything the font lacks
}

// The box is as wide as the longest line it will hold, so it never jumps about.
constexpr int kBoxCharacters = 22;
constexpr int kAdvance = (kGlyphWidth + 1) * kScale;
constexpr int kBoxWidth = kBoxCharacters * kAdvance + 2 * kMargin;
constexpr int kBoxHeight = kGlyphHeight * kScale + 2 * kMargin;
}  // namespace

void FpsOverlay::FrameShown(int64_t now, int64_t cpu) {
    if (windowStart < 0) {
        windowStart = now;
        cpuStart = cpu;
        frames = 0;
        return;
    }
    ++frames;
    const int64_t elapsed = now - windowStart;
    if (elapsed < 1000) return;
    const double fps = frames * 1000.0 / static_cast<double>(elapsed);
    const int load = static_cast<int>(std::clamp<int64_t>((cpu - cpuStart) * 100 / elapsed, 0, 999));
    char line[64];
    std::snprintf(line, sizeof line, "FPS: %.1f  CPU: %d%%", fps, load);
    text = line;
    windowStart = now;
    cpuStart = cpu;
    frames = 0;
}

DamageRect FpsOverlay::Box(int width, int height) const {
    const int w = std::min(kBoxWidth, std::max(0, width - kMargin));
    const int h = std::min(kBoxHeight, std::max(0, height - kMargin));
    const int left = std::min(kMargin, std::max(0, width - w));
    const int top = std::max(0, height - kMargin - h);
    return {left, top, left + w, top + h};
}

void FpsOverlay::Compose(const Surface& screen, Surface* box, int scale, int windowW, int windowH) const {
    scale = std::max(1, scale);
    if (windowW < 0) windowW = screen.Width() * scale;
    if (windowH < 0) windowH = screen.Height() * scale;
    const DamageRect r = Box(windowW, windowH);
    const int w = r.right - r.left, h = r.bottom - r.top;
    box->Resize(w, h);
    if (box->Width() == 0 || screen.Width() == 0) return;
    // The scene under the box, dimmed to a quarter so the line reads on any picture.
    for (int y = 0; y < h; ++y) {
        const int sy = std::min((r.top + y) / scale, screen.Height() - 1);
        uint32_t* dst = box->Row(y);
        for (int x = 0; x < w; ++x) {
            const int sx = std::min((r.left + x) / scale, screen.Width() - 1);
            dst[x] = (screen.GetPixel(sx, sy) >> 2) & 0x003F3F3Fu;
        }
    }
    const uint32_t ink = MakeColour(255, 255, 0);
    int penX = kMargin;
    for (char c : text) {
        if (const Glyph* g = GlyphOf(c)) {
            for (int gy = 0; gy < kGlyphHeight; ++gy)
                for (int gx = 0; gx < kGlyphWidth; ++gx) {
                    if (!(g->rows[gy] & (0x10 >> gx))) continue;
                    for (int sy = 0; sy < kScale; ++sy)
                        for (int sx = 0; sx < kScale; ++sx) {
                            const int x = penX + gx * kScale + sx, y = kMargin + gy * kScale + sy;
                            if (x < w && y < h) box->Row(y)[x] = ink;
                        }
                }
        }
        penX += kAdvance;
    }
}
