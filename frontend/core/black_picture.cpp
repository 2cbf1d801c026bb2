#include "frontend/core/black_picture.h"

#include <sys/mman.h>

#include <cstdint>

BlackPicture::~BlackPicture() { Release(); }

void BlackPicture::Release() {
    surface = Surface();
    if (memory) munmap(memory, bytes);
    memory = nullptr;
    bytes = 0;
}

bool BlackPicture::Make(int width, int height) {
    Release();
    if (width < 1 || height < 1) return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count > SIZE_MAX / sizeof(uint32_t)) return false;
    const size_t length = count * sizeof(uint32_t);
    void* m = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED) return false;
    memory = m;
    bytes = length;
    surface.Adopt(static_cast<uint32_t*>(memory), width, height, width, false);
    return true;
}
