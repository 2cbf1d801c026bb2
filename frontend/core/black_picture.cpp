#include "frontend/core/black_picture.h"

#ifndef _WIN32
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstdlib>

namespace {
// Fresh zero pages, read-only where the system allows; null when there is no room.
void* MapZeros(size_t length) {
#ifdef _WIN32
    // The C runtime's large allocations are fresh pages from the system, zero until written.
    return std::calloc(1, length);
#else
    void* m = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return m == MAP_FAILED ? nullptr : m;
#endif
}

void UnmapZeros(void* memory, size_t length) {
#ifdef _WIN32
    (void)length;
    std::free(memory);
#else
    munmap(memory, length);
#endif
}
}  // namespace

BlackPicture::~BlackPicture() { Release(); }

void BlackPicture::Release() {
    surface = Surface();
    if (memory) UnmapZeros(memory, bytes);
    memory = nullptr;
    bytes = 0;
}

bool BlackPicture::Make(int width, int height) {
    Release();
    if (width < 1 || height < 1) return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count > SIZE_MAX / sizeof(uint32_t)) return false;
    const size_t length = count * sizeof(uint32_t);
    void* m = MapZeros(length);
    if (!m) return false;
    memory = m;
    bytes = length;
    surface.Adopt(static_cast<uint32_t*>(memory), width, height, width, false);
    return true;
}
