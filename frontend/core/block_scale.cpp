#include "frontend/core/block_scale.h"

#include <algorithm>
#include <cstring>

namespace {
int LowestBit(uint32_t mask) {
    int n = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++n;
    }
    return n;
}
int BitCount(uint32_t mask) {
    int n = 0;
    for (; mask; mask &= mask - 1) ++n;
    return n;
}
// An 8-bit channel widened or narrowed to bits, repeating its top bits when widening so
// white stays white.
uint32_t Channel(uint32_t v, int bits) {
    if (bits >= 8) return (v << (bits - 8)) | (v >> (16 - bits));
    return v >> (8 - bits);
}

// A channel of bits bits brought to 8 bits: the top 8 of a wide one, a narrow one
// stretched so its largest value is 255.
uint32_t To8Bits(uint32_t pixel, int shift, int bits) {
    if (bits <= 0) return 0;
    const uint32_t v = (pixel >> shift) & (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
    if (bits >= 8) return v >> (bits - 8);
    return v * 255 / ((1u << bits) - 1);
}

// The common window formats get their own packers, so the copy loop stays simple
// enough to be vectorised.
struct ExchangeRedBlue {
    uint32_t opaque;  // the window's full alpha, or 0
    uint32_t operator()(uint32_t c) const { return SwapRedBlue(c) | opaque; }
};
struct SameOrder {
    uint32_t opaque;  // the window's full alpha, or 0
    uint32_t operator()(uint32_t c) const { return (c & 0x00FFFFFFu) | opaque; }
};
struct AnyFormat {
    const PixelPacking* p;  // the window's format
    bool redHigh;           // the scene's memory holds 0x00RRGGBB
    uint32_t operator()(uint32_t c) const { return p->Pack(redHigh ? SwapRedBlue(c) : c); }
};

template <typename Pixel, typename Packer>
void CopyRows(const Surface& scene, const DamageRect& sr, const DamageRect& wr, int scale, const PixelTarget& t,
              Packer pack) {
    const int lastX = scene.Width() - 1, lastY = scene.Height() - 1;
    const size_t rowBytes = static_cast<size_t>(wr.right - wr.left) * sizeof(Pixel);
    int y = wr.top;
    for (int sy = sr.top; sy < sr.bottom && y < wr.bottom; ++sy) {
        // Window rows this scene row covers; the last scene row also takes the leftover rows.
        const int yEnd = sy == lastY ? wr.bottom : std::min(wr.bottom, (sy + 1) * scale);
        Pixel* first = reinterpret_cast<Pixel*>(t.pixels + static_cast<size_t>(y) * t.pitch) + wr.left;
        const uint32_t* src = scene.Row(sy);
        if (scale == 1) {
            for (int sx = sr.left; sx < sr.right; ++sx) first[sx - sr.left] = static_cast<Pixel>(pack(src[sx]));
        } else {
            Pixel* out = first;
            int sx = sr.left;
            if (scale == 2) {
                // The common 4K case: whole two-pixel blocks in a loop of its own, without
                // the per-column span; the last column and a block cut short follow below.
                const int whole = std::min(std::min(sr.right, lastX), wr.right / 2);
                for (; sx < whole; ++sx, out += 2) {
                    const Pixel v = static_cast<Pixel>(pack(src[sx]));
                    out[0] = v;
                    out[1] = v;
                }
            }
            for (; sx < sr.right; ++sx) {
                // The last scene column also takes the leftover columns; a window cut short cuts the block.
                const int span = (sx == lastX ? wr.right : std::min(wr.right, (sx + 1) * scale)) - sx * scale;
                const Pixel v = static_cast<Pixel>(pack(src[sx]));
                for (int k = 0; k < span; ++k) out[k] = v;
                out += span;
            }
        }
        for (int yy = y + 1; yy < yEnd; ++yy)
            std::memcpy(t.pixels + static_cast<size_t>(yy) * t.pitch + static_cast<size_t>(wr.left) * sizeof(Pixel),
                        first, rowBytes);
        y = yEnd;
    }
}
}  // namespace

uint32_t PixelPacking::Unpack(uint32_t pixel) const {
    return MakeColour(static_cast<int>(To8Bits(pixel, redShift, redBits)),
                      static_cast<int>(To8Bits(pixel, greenShift, greenBits)),
                      static_cast<int>(To8Bits(pixel, blueShift, blueBits)));
}

PixelPacking PixelPacking::FromMasks(int bytes, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    PixelPacking p;
    p.bytesPerPixel = bytes;
    p.opaque = alpha & ~(red | green | blue);
    p.redShift = LowestBit(red);
    p.greenShift = LowestBit(green);
    p.blueShift = LowestBit(blue);
    p.redBits = BitCount(red);
    p.greenBits = BitCount(green);
    p.blueBits = BitCount(blue);
    return p;
}

PixelPacking PixelPacking::Indexed(const uint8_t* table) {
    PixelPacking p;
    p.bytesPerPixel = 1;
    p.lookup = table;
    return p;
}

uint32_t PixelPacking::Pack(uint32_t c) const {
    const uint32_t r = c & 0xFFu, g = (c >> 8) & 0xFFu, b = (c >> 16) & 0xFFu;
    if (lookup) return lookup[((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)];
    return (Channel(r, redBits) << redShift) | (Channel(g, greenBits) << greenShift) |
           (Channel(b, blueBits) << blueShift) | opaque;
}

void BuildPaletteLookup(const unsigned char (*palette)[3], int count, const uint8_t* pixelOf,
                        std::vector<uint8_t>* table) {
    table->assign(PixelPacking::kLookupSize, 0);
    if (count <= 0) return;
    for (int i = 0; i < PixelPacking::kLookupSize; ++i) {
        // The centre of the 5:5:5 cell, matched to the nearest palette colour.
        const int r = ((i >> 10) & 31) * 8 + 4, g = ((i >> 5) & 31) * 8 + 4, b = (i & 31) * 8 + 4;
        int best = 0;
        long bestDistance = -1;
        for (int k = 0; k < count; ++k) {
            const long dr = r - palette[k][0], dg = g - palette[k][1], db = b - palette[k][2];
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        (*table)[i] = pixelOf[best];
    }
}

DamageRect ScaledRect(const DamageRect& r, int scale, int sceneW, int sceneH, int windowW, int windowH) {
    scale = std::max(1, scale);
    const int left = std::max(r.left, 0), top = std::max(r.top, 0);
    const int right = std::min(r.right, sceneW), bottom = std::min(r.bottom, sceneH);
    if (left >= right || top >= bottom) return {0, 0, 0, 0};
    DamageRect w{left * scale, top * scale, right == sceneW ? windowW : right * scale,
                 bottom == sceneH ? windowH : bottom * scale};
    w.right = std::min(w.right, windowW);
    w.bottom = std::min(w.bottom, windowH);
    if (w.left >= w.right || w.top >= w.bottom) return {0, 0, 0, 0};
    return w;
}

DamageRect CopyScaled(const Surface& scene, const DamageRect& r, int scale, const PixelTarget& t) {
    scale = std::max(1, scale);
    const DamageRect wr = ScaledRect(r, scale, scene.Width(), scene.Height(), t.width, t.height);
    if (wr.left >= wr.right || !t.pixels) return wr;
    // The scene columns and rows whose blocks start inside the window part written.
    const DamageRect sr{wr.left / scale, wr.top / scale, std::min(scene.Width(), (wr.right + scale - 1) / scale),
                        std::min(scene.Height(), (wr.bottom + scale - 1) / scale)};
    const PixelPacking& p = t.packing;
    if (scene.RedHigh()) {
        if (p.bytesPerPixel == 4) CopyRows<uint32_t>(scene, sr, wr, scale, t, AnyFormat{&p, true});
        if (p.bytesPerPixel == 2) CopyRows<uint16_t>(scene, sr, wr, scale, t, AnyFormat{&p, true});
        if (p.bytesPerPixel == 1) CopyRows<uint8_t>(scene, sr, wr, scale, t, AnyFormat{&p, true});
    } else if (p.bytesPerPixel == 4) {
        const bool plain888 = !p.lookup && p.redBits == 8 && p.greenBits == 8 && p.blueBits == 8 && p.greenShift == 8;
        if (plain888 && p.redShift == 16 && p.blueShift == 0) {
            CopyRows<uint32_t>(scene, sr, wr, scale, t, ExchangeRedBlue{p.opaque});
        } else if (plain888 && p.redShift == 0 && p.blueShift == 16) {
            CopyRows<uint32_t>(scene, sr, wr, scale, t, SameOrder{p.opaque});
        } else {
            CopyRows<uint32_t>(scene, sr, wr, scale, t, AnyFormat{&p, false});
        }
    } else if (p.bytesPerPixel == 2) {
        CopyRows<uint16_t>(scene, sr, wr, scale, t, AnyFormat{&p, false});
    } else if (p.bytesPerPixel == 1) {
        CopyRows<uint8_t>(scene, sr, wr, scale, t, AnyFormat{&p, false});
    }
    return wr;
}
