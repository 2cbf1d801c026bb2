/*
 * Finds embedded files in a generated table and turns the BMP ones into pixel surfaces. Loading a
 * picture looks up its bytes, decodes them into the caller's surface, then lets the system drop
 * the memory pages those bytes occupied. The table is only read, and a failed load leaves the
 * surface empty.
 */
#include "platform/resources.h"

#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/surface.h"

// Generated at build time from the files under resources/.
struct EmbeddedResource {
    const char* type;
    const char* name;
    const unsigned char* data;
    size_t size;
};
extern const EmbeddedResource kEmbeddedResources[];
extern const size_t kEmbeddedResourceCount;

// Scans the table in order and stops at the first exact, case-sensitive match. A null out just
// tests whether the resource exists; on a miss *out is untouched.
bool FindResourceData(const char* type, const char* name, ResourceData* out) {
    for (size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        const EmbeddedResource& r = kEmbeddedResources[i];
        if (std::strcmp(r.type, type) == 0 && std::strcmp(r.name, name) == 0) {
            if (out) *out = {r.data, r.size};
            return true;
        }
    }
    return false;
}

namespace {
// Builds the little-endian value byte by byte, so p needs no alignment. The top byte is widened to
// unsigned first because shifting it as an int could reach the sign bit.
uint32_t ReadU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

bool DecodeBitmap(const unsigned char* data, size_t size, Surface* out) {
    // Emptied before any check, so each early return below leaves an empty surface.
    out->Resize(0, 0);
    // 54 bytes are the 14-byte file header plus the 40-byte info header, which covers each fixed
    // field read below.
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t offset = ReadU32(data + 10);
    const uint32_t headerSize = ReadU32(data + 14);
    if (headerSize < 40) return false;
    const int32_t width = static_cast<int32_t>(ReadU32(data + 18));
    int32_t height = static_cast<int32_t>(ReadU32(data + 22));
    const uint16_t bits = ReadU16(data + 28);
    const uint32_t compression = ReadU32(data + 30);
    if ((bits != 24 && bits != 32) || (compression != 0 && !(compression == 3 && bits == 32))) return false;
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, stored as
    // 16.
    const size_t stride = ((static_cast<size_t>(width) * bits / 8) + 3) & ~static_cast<size_t>(3);
    // Testing offset first keeps size - offset from wrapping below zero.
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

namespace {
// The program's pages holding an embedded file need not stay in memory once the file is
// decoded: they are dropped, and read again from the program file if ever needed.
void ReleasePages(const unsigned char* data, size_t size) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return;
    const uintptr_t page = static_cast<uintptr_t>(pageSize);
    // Rounds the start up and the end down, so only pages wholly inside the file are dropped and
    // neighbouring data stays. With 4096-byte pages, 10000 bytes at address 5000 give 8192 to
    // 12288, one page.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
    const uintptr_t last = (reinterpret_cast<uintptr_t>(data) + size) / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}
}  // namespace

bool LoadBitmapResource(const char* name, Surface* out) {
    ResourceData r{};
    if (!FindResourceData("BITMAP", name, &r)) {
        out->Resize(0, 0);
        return false;
    }
    const bool decoded = DecodeBitmap(r.data, r.size, out);
    ReleasePages(r.data, r.size);
    return decoded;
}
