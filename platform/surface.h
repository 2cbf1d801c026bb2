// Drawing surfaces: the pictures the scene draws on, composes and copies to the screen.
// A surface is W x H pixels of 0x00BBGGRR (red in the low byte). Block copies and pixel
// writes clip to the surface; a pixel read outside it gives 0xFFFFFFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/memory_hints.h"

// How BitBlt combines the source with the destination.
enum RasterOp : uint32_t {
    SRCCOPY = 0x00CC0020,    // destination = source
    SRCAND = 0x008800C6,     // destination = destination AND source
    SRCPAINT = 0x00EE0086,   // destination = destination OR source
    BLACKNESS = 0x00000042,  // destination = black; the source is ignored
};

// A changed area of a surface, left/top inclusive, right/bottom exclusive.
struct DamageRect {
    int left;    // first column changed
    int top;     // first row changed
    int right;   // first column past the change
    int bottom;  // first row past the change
};

// One pixel written on its own (darkening, lightning).
struct DamagePoint {
    int x;  // column
    int y;  // row
};

// Optional recorder of what changed on a surface; the screen surface carries one so
// the front end can copy only the changed pixels to the window.
class SurfaceDamage {
public:
    SurfaceDamage();

    void Add(int left, int top, int right, int bottom);
    void AddPoint(int x, int y) { points.push_back({x, y}); }
    void Clear() {
        rects.clear();
        points.clear();
        everything = false;
    }
    void MarkEverything() { everything = true; }

    std::vector<DamageRect> rects;  // changed areas since the last Clear, already clipped
    // Pixels written one at a time since the last Clear, inside the surface. Most are
    // darkened pixels scattered over the whole screen: kept apart from the rectangles
    // so they cost no merging and can be copied to the window in one pass.
    std::vector<DamagePoint> points;
    bool everything;  // true when the whole surface must be copied
};

// Pixel memory comes from AllocatePixels (platform/memory_hints.h).
template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreePixels(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const PixelAllocator<U>&) const {
        return false;
    }
};

// Red and blue exchanged: 0x00BBGGRR to 0x00RRGGBB and back.
inline uint32_t SwapRedBlue(uint32_t c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);
    Surface(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(const Surface& other);
    Surface& operator=(Surface&& other) noexcept;

    // Reallocates to width x height, filled with black. Sizes below 1 give an empty surface
    // and give its memory back.
    void Resize(int width, int height);
    // The same for a surface made while the scene runs: when memory runs out the surface
    // is left empty and the result is false, instead of an exception.
    bool TryResize(int width, int height);

    // Draws into pixel memory owned elsewhere (a window's own) instead of its own, until
    // the next Resize or Adopt: width x height pixels, rows pitch pixels apart, the
    // contents kept. redHigh: the memory holds 0x00RRGGBB (a display's order) and every
    // read and write of this surface converts, so its pixels need no conversion on the
    // way to the display.
    void Adopt(uint32_t* memory, int width, int height, int pitch, bool redHigh);
    // The same for a window that shows each of the width x height pixels as a scale x
    // scale block of its windowWidth x windowHeight pixels, as CopyScaled lays them out:
    // the blocks of the last column and row take what is left at the window's right and
    // bottom. Every write fills the whole block, every read takes its top-left pixel, so
    // the window needs no copy of its own. Unusable sizes (a scene column or row without a
    // window pixel) leave the surface empty.
    void AdoptScaled(uint32_t* memory, int width, int height, int scale, int windowWidth, int windowHeight, int pitch,
                     bool redHigh);
    bool RedHigh() const { return redHigh; }
    // Window pixels per pixel, each way: 1 but on a surface adopted with AdoptScaled.
    int Scale() const { return scale; }

    int Width() const { return width; }
    int Height() const { return height; }
    // The memory's own size: Width() x Height() but on a scaled surface.
    int WindowWidth() const { return windowWidth; }
    int WindowHeight() const { return windowHeight; }
    // Rows are Width() pixels apart, except on an adopted surface (use Row there). Row(y)
    // is row y of the memory: on a scaled surface a window row, its pixel (x, y) being At(x, y).
    uint32_t* Pixels() { return base; }
    const uint32_t* Pixels() const { return base; }
    uint32_t* Row(int y) { return base + static_cast<size_t>(y) * stride; }
    const uint32_t* Row(int y) const { return base + static_cast<size_t>(y) * stride; }
    // Where pixel (x, y) is stored: the top-left of its block on a scaled surface.
    uint32_t* At(int x, int y) { return base + (static_cast<size_t>(y) * stride + x) * scale; }
    const uint32_t* At(int x, int y) const { return base + (static_cast<size_t>(y) * stride + x) * scale; }

    // 0xFFFFFFFF outside the surface, which callers read as 255 in each channel.
    uint32_t GetPixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
        const uint32_t c = *At(x, y);
        return redHigh ? SwapRedBlue(c) : c;
    }
    // Writes nothing outside the surface.
    void SetPixel(int x, int y, uint32_t colour);

    void Fill(uint32_t colour);

    SurfaceDamage* damage = nullptr;  // set on the screen surface only; not owned

private:
    int width = 0;                 // pixels per row
    int height = 0;                // rows
    std::vector<uint32_t, PixelAllocator<uint32_t>> pixels;  // row-major, top row first; empty on an adopted surface
    uint32_t* base = nullptr;      // the first pixel: pixels' own, or the adopted memory
    int stride = 0;                // pixels from one row to the next
    bool redHigh = false;          // the memory holds 0x00RRGGBB
    int scale = 1;                 // window pixels per pixel, each way (AdoptScaled)
    int windowWidth = 0;           // columns of the memory written: width but on a scaled surface
    int windowHeight = 0;          // rows of the memory written: height but on a scaled surface
};

// Copies a w x h block from (sx, sy) of src to (x, y) of dst with the given raster
// operation, touching only pixels that lie inside both surfaces. A null surface copies
// nothing (a surface that failed to be made draws nothing). BLACKNESS ignores src.
void BitBlt(Surface* dst, int x, int y, int w, int h, const Surface* src, int sx, int sy, uint32_t rop);

// Draws a w x h block of a sprite from (sx, sy) onto (x, y) of dst in one pass:
// dst = (dst AND mask) OR sheet, the same as SRCAND from mask followed by SRCPAINT from
// sheet, clipped the same way. mask and sheet are pictures of the same size.
void MaskedBlit(Surface* dst, int x, int y, int w, int h, const Surface* mask, const Surface* sheet, int sx, int sy);

// Colour helpers for 0x00BBGGRR values.
inline uint32_t MakeColour(int r, int g, int b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
inline int RedOf(uint32_t c) { return static_cast<int>(c & 0xFF); }
inline int GreenOf(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
