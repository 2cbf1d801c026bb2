// Resources built into the program: the pictures and sounds of resources/, embedded
// at build time and found by type and name.
#pragma once

#include <cstddef>

class Surface;

// One embedded file.
struct ResourceData {
    const unsigned char* data;  // the file's bytes; valid for the life of the process
    size_t size;                // byte count
};

// Finds a resource by type and name. Types: "BITMAP" (resources/bitmaps/NAME.bmp) and
// "WAVE" (resources/sounds/NAME.wav); a name of digits alone is a numbered resource.
// Returns false when there is none.
bool FindResourceData(const char* type, const char* name, ResourceData* out);

// Decodes an uncompressed 24- or 32-bit BMP picture (bottom-up or top-down) into
// a surface. Returns false, leaving the surface empty, on anything else.
bool DecodeBitmap(const unsigned char* data, size_t size, Surface* out);

// The same picture without its file header (a Windows bitmap resource, a packed DIB):
// the information header first, then the pixels.
bool DecodePackedBitmap(const unsigned char* data, size_t size, Surface* out);

// FindResourceData("BITMAP", name) then DecodeBitmap or, for a picture without its file
// header, DecodePackedBitmap.
bool LoadBitmapResource(const char* name, Surface* out);
