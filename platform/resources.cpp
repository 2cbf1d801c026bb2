#include "platform/resources.h"

#include <cstdint>
#include <cstring>

#include "platform/resource_lookup.h"
#include "platform/surface.h"

namespace {
uint32_t ReadU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Decodes the picture whose information header starts at byte info and pixels at offset.
bool DecodeBitmapInfo(const unsigned char* data, size_t size, size_t info, uint32_t offset, Surface* out);
}  // namespace

bool DecodeBitmap(const unsigned char* data, size_t size, Surface* out) {
    out->Resize(0, 0);
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t offset = ReadU32(data + 10);
    return DecodeBitmapInfo(data, size, 14, offset, out);
}

bool DecodePackedBitmap(const unsigned char* data, size_t size, Surface* out) {
    out->Resize(0, 0);
    if (!data || size < 40) return false;
    // The pixels follow the header, and the three colour masks of a bit-field picture
    // whose header is the short one.
    const uint32_t headerSize = ReadU32(data);
    const uint32_t masks = headerSize == 40 && ReadU32(data + 16) == 3 ? 12 : 0;
    if (headerSize > size) return false;
    return DecodeBitmapInfo(data, size, 0, headerSize + masks, out);
}

namespace {
bool DecodeBitmapInfo(const unsigned char* data, size_t size, size_t info, uint32_t offset, Surface* out) {
    const uint32_t headerSize = ReadU32(data + info);
    if (headerSize < 40 || info + 40 > size) return false;
    const int32_t width = static_cast<int32_t>(ReadU32(data + info + 4));
    int32_t height = static_cast<int32_t>(ReadU32(data + info + 8));
    const uint16_t bits = ReadU16(data + info + 14);
    const uint32_t compression = ReadU32(data + info + 16);
    if ((bits != 24 && bits != 32) || (compression != 0 && !(compression == 3 && bits == 32))) return false;
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    const size_t stride = ((static_cast<size_t>(width) * bits / 8) + 3) & ~static_cast<size_t>(3);
    if (offset > size || stride * height > size - offset) return false;

    out->Resize(width, height);
    const int bytes = bits / 8;
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = data + offset + stride * (topDown ? y : height - 1 - y);
        uint32_t* dst = out->Row(y);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = src + x * bytes;  // stored blue, green, red
            dst[x] = MakeColour(p[2], p[1], p[0]);
        }
    }
    return true;
}
}  // namespace

bool LoadBitmapResource(const char* name, Surface* out) {
    ResourceData r{};
    if (!FindResourceData("BITMAP", name, &r)) {
        out->Resize(0, 0);
        return false;
    }
    // A bitmap resource of Windows is the picture without its file header.
    const bool file = r.size >= 2 && r.data[0] == 'B' && r.data[1] == 'M';
    const bool decoded = file ? DecodeBitmap(r.data, r.size, out) : DecodePackedBitmap(r.data, r.size, out);
    ReleaseResourcePages(r.data, r.size);
    return decoded;
}
