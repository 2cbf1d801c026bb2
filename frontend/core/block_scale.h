// Copying scene pixels into a window's pixel memory, each scene pixel as an N x N block
// (nearest neighbour) and packed into the window's own pixel format on the way, so a
// changed rectangle costs one pass over the window pixels it covers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface.h"

// How one 0x00BBGGRR colour becomes a window pixel.
struct PixelPacking {
    int bytesPerPixel = 4;                             // 1, 2 or 4
    int redShift = 16, greenShift = 8, blueShift = 0;  // lowest bit of each channel in the pixel
    int redBits = 8, greenBits = 8, blueBits = 8;      // width of each channel
    const uint8_t* lookup = nullptr;  // 1-byte pixels: the pixel for each 5:5:5 colour (kLookupSize entries)
    uint32_t opaque = 0;              // set in every pixel: a window with an alpha channel shows it full

    static constexpr int kLookupSize = 32768;

    // From channel masks (a true-colour visual or SDL format); alpha is the alpha channel's
    // mask, 0 when the pixels have none. A compositor shows alpha 0 as transparent.
    static PixelPacking FromMasks(int bytesPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = 0);
    // 1-byte pixels through a colour table; the table must outlive the packing.
    static PixelPacking Indexed(const uint8_t* table);

    uint32_t Pack(uint32_t colour) const;
    // A true-colour pixel in this format back to 0x00BBGGRR (reading a window or a pixmap).
    uint32_t Unpack(uint32_t pixel) const;
};

// The nearest of up to 256 palette colours for every 5:5:5 colour; pixelOf[i] is the
// pixel value that shows palette entry i.
void BuildPaletteLookup(const unsigned char (*palette)[3], int count, const uint8_t* pixelOf,
                        std::vector<uint8_t>* table);

// Pixel memory of a window (or of an image the size of one).
struct PixelTarget {
    uint8_t* pixels = nullptr;  // top-left pixel
    int pitch = 0;              // bytes per row
    int width = 0;              // pixels per row
    int height = 0;             // rows
    PixelPacking packing;       // the pixel format
};

// The window rectangle that scene rectangle r covers when a sceneW x sceneH scene is
// shown at scale in the target: N x N blocks, and the blocks of the last column and row
// stretched over what is left at the window's right and bottom edges. Empty (left >=
// right) when nothing of r lies in the scene.
DamageRect ScaledRect(const DamageRect& r, int scale, int sceneW, int sceneH, int windowW, int windowH);

// Copies scene rectangle r of scene into target as blocks; returns the window rectangle
// written (as ScaledRect).
DamageRect CopyScaled(const Surface& scene, const DamageRect& r, int scale, const PixelTarget& target);
