#include "platform/surface.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/memory_hints.h"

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

// A copy owns its pixels unless the original shows adopted memory, which stays shared.
Surface::Surface(const Surface& o)
    : damage(o.damage), width(o.width), height(o.height), pixels(o.pixels), stride(o.stride), redHigh(o.redHigh),
      scale(o.scale), windowWidth(o.windowWidth), windowHeight(o.windowHeight) {
    base = o.base == o.pixels.data() ? pixels.data() : o.base;
}

Surface::Surface(Surface&& o) noexcept
    : damage(o.damage), width(o.width), height(o.height), stride(o.stride), redHigh(o.redHigh), scale(o.scale),
      windowWidth(o.windowWidth), windowHeight(o.windowHeight) {
    const bool owned = o.base == o.pixels.data();
    pixels = std::move(o.pixels);
    base = owned ? pixels.data() : o.base;
    o.width = o.height = o.stride = o.windowWidth = o.windowHeight = 0;
    o.scale = 1;
    o.base = nullptr;
}

Surface& Surface::operator=(const Surface& o) {
    if (this != &o) *this = Surface(o);
    return *this;
}

Surface& Surface::operator=(Surface&& o) noexcept {
    if (this == &o) return *this;
    damage = o.damage;
    width = o.width;
    height = o.height;
    stride = o.stride;
    redHigh = o.redHigh;
    scale = o.scale;
    windowWidth = o.windowWidth;
    windowHeight = o.windowHeight;
    const bool owned = o.base == o.pixels.data();
    pixels = std::move(o.pixels);
    base = owned ? pixels.data() : o.base;
    o.width = o.height = o.stride = o.windowWidth = o.windowHeight = 0;
    o.scale = 1;
    o.base = nullptr;
    return *this;
}


void Surface::Resize(int w, int h) {
    redHigh = false;
    scale = 1;
    if (w < 1 || h < 1) {
        width = height = stride = windowWidth = windowHeight = 0;
        decltype(pixels)().swap(pixels);  // gives the memory back, not just the size
        base = nullptr;
        return;
    }
    width = windowWidth = w;
    height = windowHeight = h;
    stride = w;
    const size_t count = static_cast<size_t>(w) * h;
    decltype(pixels)().swap(pixels);
    pixels.reserve(count);
    pixels.assign(count, 0u);
    base = pixels.data();
}

void Surface::Adopt(uint32_t* memory, int w, int h, int pitch, bool high) {
    AdoptScaled(memory, w, h, 1, w, h, pitch, high);
}

void Surface::AdoptScaled(uint32_t* memory, int w, int h, int n, int windowW, int windowH, int pitch, bool high) {
    decltype(pixels)().swap(pixels);
    // Every pixel needs at least the first column and row of its block in the window.
    const bool usable =
        memory && w >= 1 && h >= 1 && n >= 1 && windowW > (w - 1) * n && windowH > (h - 1) * n && pitch >= windowW;
    width = usable ? w : 0;
    height = usable ? h : 0;
    stride = usable ? pitch : 0;
    scale = usable ? n : 1;
    windowWidth = usable ? windowW : 0;
    windowHeight = usable ? windowH : 0;
    base = usable ? memory : nullptr;
    redHigh = usable && high;
}

bool Surface::TryResize(int w, int h) {
    try {
        Resize(w, h);
    } catch (const std::exception&) {
        // Out of memory, or more pixels than a vector can hold. The old pixels go too,
        // so a failed screen-sized surface holds no memory.
        width = height = stride = windowWidth = windowHeight = 0;
        scale = 1;
        decltype(pixels)().swap(pixels);
        base = nullptr;
        redHigh = false;
        return false;
    }
    return true;
}

namespace {
// Writes pixels x0..x1-1 of row y of a scaled surface as whole blocks: value(i) is the
// stored colour of pixel x0 + i. The first window row of the blocks is built, then copied
// to the block's other rows (at scale 2 both rows are written together), so each window
// row is written once. kScale: the surface's scale when known at compile time (the
// common 2), else 0.
template <int kScale, class Value>
void WriteBlocks(Surface* dst, int x0, int x1, int y, Value value) {
    const int n = kScale > 0 ? kScale : dst->Scale();
    uint32_t* const first = dst->At(x0, y);
    // The last column's block takes the window's leftover columns.
    const bool toLast = x1 == dst->Width();
    const int whole = toLast ? x1 - x0 - 1 : x1 - x0;
    if (kScale == 2 && !toLast && y < dst->Height() - 1) {
        // Inside the window at scale 2 both rows are written in one pass: no row built and
        // copied again, and the two rows' memory is asked for at once.
        uint32_t* const second = first + (dst->Row(1) - dst->Row(0));
        for (int i = 0; i < whole; ++i) {
            const uint32_t v = value(i);
            first[2 * i] = first[2 * i + 1] = v;
            second[2 * i] = second[2 * i + 1] = v;
        }
        return;
    }
    uint32_t* out = first;
    for (int i = 0; i < whole; ++i, out += n) {
        const uint32_t v = value(i);
        for (int k = 0; k < n; ++k) out[k] = v;
    }
    if (toLast) {
        const uint32_t v = value(whole);
        const int span = dst->WindowWidth() - (x1 - 1) * n;
        for (int k = 0; k < span; ++k) out[k] = v;
        out += span;
    }
    const size_t bytes = static_cast<size_t>(out - first) * sizeof *first;
    const int rowEnd = y == dst->Height() - 1 ? dst->WindowHeight() : (y + 1) * n;
    for (int r = y * n + 1; r < rowEnd; ++r) std::memcpy(dst->Row(r) + static_cast<size_t>(x0) * n, first, bytes);
}
}  // namespace

void Surface::SetPixel(int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    colour &= 0x00FFFFFFu;
    const uint32_t stored = redHigh ? SwapRedBlue(colour) : colour;
    if (scale == 1) {
        base[static_cast<size_t>(y) * stride + x] = stored;
    } else {
        // One block: a few pixels on a few rows (darkening writes thousands a tick).
        const int columns = (x == width - 1 ? windowWidth : (x + 1) * scale) - x * scale;
        const int rowEnd = y == height - 1 ? windowHeight : (y + 1) * scale;
        uint32_t* out = At(x, y);
        for (int r = y * scale; r < rowEnd; ++r, out += stride)
            for (int k = 0; k < columns; ++k) out[k] = stored;
    }
    if (damage) damage->AddPoint(x, y);
}

void Surface::Fill(uint32_t colour) {
    const uint32_t stored = redHigh ? SwapRedBlue(colour) : colour;
    for (int y = 0; y < windowHeight; ++y) std::fill(Row(y), Row(y) + windowWidth, stored);
    if (damage) damage->MarkEverything();
}

namespace {
// The part of a w x h block at (x, y) of dst that lies inside dst and, read from (sx, sy),
// inside a source of srcW x srcH (srcW < 0: no source). Empty when x0 >= x1 or y0 >= y1.
struct Clip {
    int x0, y0, x1, y1;  // destination columns x0..x1-1, rows y0..y1-1
};

Clip ClipBlock(const Surface& dst, int x, int y, int w, int h, int srcW, int srcH, int sx, int sy) {
    Clip c{std::max(x, 0), std::max(y, 0), std::min(x + w, dst.Width()), std::min(y + h, dst.Height())};
    if (srcW >= 0) {
        c.x0 = std::max(c.x0, x - sx);
        c.y0 = std::max(c.y0, y - sy);
        c.x1 = std::min(c.x1, x - sx + srcW);
        c.y1 = std::min(c.y1, y - sy + srcH);
    }
    return c;
}

// Row kernels. Sprites and erased rectangles are a few dozen pixels wide, so the row
// loops are short and run tens of thousands of times a tick: plain loops over
// non-aliasing rows that the compiler turns into vector code, without a library call
// per row for the short ones.
void CopyRow(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
    if (n >= 512) {
        std::memcpy(d, s, static_cast<size_t>(n) * sizeof *d);
        return;
    }
    int i = 0;
    for (; i + 8 <= n; i += 8) std::memcpy(d + i, s + i, 8 * sizeof *d);
    if (i + 4 <= n) {
        std::memcpy(d + i, s + i, 4 * sizeof *d);
        i += 4;
    }
    for (; i < n; ++i) d[i] = s[i];
}

void AndRow(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) d[i] &= s[i];
}

void OrRow(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) d[i] |= s[i];
}

void MaskRow(uint32_t* __restrict d, const uint32_t* __restrict m, const uint32_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) d[i] = (d[i] & m[i]) | s[i];
}

// Between surfaces of the two channel orders (the window's own and a memory surface):
// the exchange rides along with the operation, AND and OR being the same either way.
void SwappingRow(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t rop) {
    switch (rop) {
    case SRCCOPY:
        for (int i = 0; i < n; ++i) d[i] = SwapRedBlue(s[i]);
        break;
    case SRCAND:
        for (int i = 0; i < n; ++i) d[i] &= SwapRedBlue(s[i]);
        break;
    case SRCPAINT:
        for (int i = 0; i < n; ++i) d[i] |= SwapRedBlue(s[i]);
        break;
    default: break;
    }
}
// BitBlt where either surface is scaled: into a scaled one as whole blocks, from one by
// the blocks' top-left pixels. src is null for BLACKNESS; (srcX, srcY) is read for c's
// top-left.
void ScaledBlit(Surface* dst, const Clip& c, const Surface* src, int srcX, int srcY, uint32_t rop, bool swapping) {
    const int sStep = src ? src->Scale() : 0;
    const int dStep = dst->Scale();
    for (int row = c.y0; row < c.y1; ++row) {
        const uint32_t* s = src ? src->At(srcX, srcY + row - c.y0) : nullptr;
        uint32_t* d = dst->At(c.x0, row);
        // The stored colour of pixel c.x0 + i after the operation.
        auto combined = [&](int i) {
            uint32_t v = s ? s[i * sStep] : 0u;
            if (swapping) v = SwapRedBlue(v);
            if (rop == SRCAND) return d[i * dStep] & v;
            if (rop == SRCPAINT) return d[i * dStep] | v;
            return v;
        };
        if (dStep == 1) {
            for (int i = 0; i < c.x1 - c.x0; ++i) d[i] = combined(i);
        } else if (rop == SRCCOPY && sStep == 1) {
            // Presenting the back buffer's changes: the path every frame takes.
            if (swapping && dStep == 2) {
                WriteBlocks<2>(dst, c.x0, c.x1, row, [s](int i) { return SwapRedBlue(s[i]); });
            } else if (swapping) {
                WriteBlocks<0>(dst, c.x0, c.x1, row, [s](int i) { return SwapRedBlue(s[i]); });
            } else if (dStep == 2) {
                WriteBlocks<2>(dst, c.x0, c.x1, row, [s](int i) { return s[i]; });
            } else {
                WriteBlocks<0>(dst, c.x0, c.x1, row, [s](int i) { return s[i]; });
            }
        } else {
            WriteBlocks<0>(dst, c.x0, c.x1, row, combined);
        }
    }
}
// BitBlt within one scaled surface, overlapping as an ordinary surface does it: rows in
// order, each row's copy read whole before it is written, AND and OR pixel by pixel.
void ScaledBlitWithin(Surface* s, const Clip& c, int srcX, int srcY, uint32_t rop) {
    const int n = c.x1 - c.x0;
    std::vector<uint32_t> row(static_cast<size_t>(n));
    for (int r = c.y0; r < c.y1; ++r) {
        const int sr = srcY + r - c.y0;
        if (rop == SRCCOPY) {
            for (int i = 0; i < n; ++i) row[i] = *s->At(srcX + i, sr);
            WriteBlocks<0>(s, c.x0, c.x1, r, [&row](int i) { return row[i]; });
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const uint32_t v = *s->At(srcX + i, sr), d = *s->At(c.x0 + i, r);
            const uint32_t out = rop == SRCAND ? d & v : d | v;
            WriteBlocks<0>(s, c.x0 + i, c.x0 + i + 1, r, [out](int) { return out; });
        }
    }
}
}  // namespace

void BitBlt(Surface* dst, int x, int y, int w, int h, const Surface* src, int sx, int sy, uint32_t rop) {
    if (!dst || w <= 0 || h <= 0) return;
    const bool needsSource = rop != BLACKNESS;
    if (needsSource && !src) return;
    const Clip c = needsSource ? ClipBlock(*dst, x, y, w, h, src->Width(), src->Height(), sx, sy)
                               : ClipBlock(*dst, x, y, w, h, -1, -1, 0, 0);
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return;

    const int n = c.x1 - c.x0;
    // A copy within one surface may overlap itself: only then is the slow, careful move needed.
    const bool sameSurface = src == dst;
    const bool swapping = needsSource && src->RedHigh() != dst->RedHigh();
    if (dst->Scale() > 1 || (needsSource && src->Scale() > 1)) {
        const int srcX = c.x0 - x + sx, srcY = c.y0 - y + sy;
        if (needsSource && sameSurface) {
            ScaledBlitWithin(dst, c, srcX, srcY, rop);
        } else {
            ScaledBlit(dst, c, needsSource ? src : nullptr, srcX, srcY, rop, swapping);
        }
        if (dst->damage) dst->damage->Add(c.x0, c.y0, c.x1, c.y1);
        return;
    }
    if (rop == SRCCOPY && !sameSurface) {
        // The common case (erasing, presenting) as one tight loop over the rows.
        uint32_t* d = dst->Row(c.y0) + c.x0;
        const uint32_t* s = src->Row(c.y0 - y + sy) + (c.x0 - x + sx);
        const ptrdiff_t dPitch = dst->Height() > 1 ? dst->Row(1) - dst->Row(0) : 0;
        const ptrdiff_t sPitch = src->Height() > 1 ? src->Row(1) - src->Row(0) : 0;
        if (swapping) {
            for (int row = c.y0; row < c.y1; ++row, d += dPitch, s += sPitch) SwappingRow(d, s, n, SRCCOPY);
        } else {
            for (int row = c.y0; row < c.y1; ++row, d += dPitch, s += sPitch) CopyRow(d, s, n);
        }
        if (dst->damage) dst->damage->Add(c.x0, c.y0, c.x1, c.y1);
        return;
    }
    for (int row = c.y0; row < c.y1; ++row) {
        uint32_t* d = dst->Row(row) + c.x0;
        if (!needsSource) {
            std::fill(d, d + n, 0u);
            continue;
        }
        const uint32_t* s = src->Row(row - y + sy) + (c.x0 - x + sx);
        if (swapping) {
            SwappingRow(d, s, n, rop);
            continue;
        }
        if (sameSurface) {
            if (rop == SRCCOPY)
                std::memmove(d, s, static_cast<size_t>(n) * sizeof *d);
            else if (rop == SRCAND)
                for (int i = 0; i < n; ++i) d[i] &= s[i];
            else if (rop == SRCPAINT)
                for (int i = 0; i < n; ++i) d[i] |= s[i];
            continue;
        }
        switch (rop) {
        case SRCCOPY: CopyRow(d, s, n); break;
        case SRCAND: AndRow(d, s, n); break;
        case SRCPAINT: OrRow(d, s, n); break;
        default: break;
        }
    }
    if (dst->damage) dst->damage->Add(c.x0, c.y0, c.x1, c.y1);
}

void MaskedBlit(Surface* dst, int x, int y, int w, int h, const Surface* mask, const Surface* sheet, int sx, int sy) {
    if (!dst || !mask || !sheet || w <= 0 || h <= 0) return;
    if (mask == dst || sheet == dst || mask->Width() != sheet->Width() || mask->Height() != sheet->Height() ||
        dst->RedHigh() || mask->RedHigh() || sheet->RedHigh() || dst->Scale() > 1 || mask->Scale() > 1 ||
        sheet->Scale() > 1) {
        // Pictures of different sizes clip differently: the two passes, one by one.
        BitBlt(dst, x, y, w, h, mask, sx, sy, SRCAND);
        BitBlt(dst, x, y, w, h, sheet, sx, sy, SRCPAINT);
        return;
    }
    const Clip c = ClipBlock(*dst, x, y, w, h, sheet->Width(), sheet->Height(), sx, sy);
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return;
    const int n = c.x1 - c.x0;
    // Row pointers stepped along rather than recomputed: the row loop stays tight.
    uint32_t* d = dst->Row(c.y0) + c.x0;
    const int srcColumn = c.x0 - x + sx;
    const uint32_t* m = mask->Row(c.y0 - y + sy) + srcColumn;
    const uint32_t* s = sheet->Row(c.y0 - y + sy) + srcColumn;
    const ptrdiff_t dPitch = dst->Height() > 1 ? dst->Row(1) - dst->Row(0) : 0;
    const ptrdiff_t mPitch = mask->Height() > 1 ? mask->Row(1) - mask->Row(0) : 0;
    const ptrdiff_t sPitch = sheet->Height() > 1 ? sheet->Row(1) - sheet->Row(0) : 0;
    for (int row = c.y0; row < c.y1; ++row, d += dPitch, m += mPitch, s += sPitch) MaskRow(d, m, s, n);
    if (dst->damage) dst->damage->Add(c.x0, c.y0, c.x1, c.y1);
}
