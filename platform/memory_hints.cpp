// Memory hints for Linux: large pages for the screen-sized surfaces.
#include "platform/memory_hints.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

// Screen-sized surfaces are read and written a few rows of a sprite at a time all over
// their area: every row is another 4 KB page. Asked for before the memory is first
// touched, 2 MB pages spare most of those address-translation misses.
void AskForLargePages(void* memory, size_t bytes) {
    constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
    if (bytes < 2 * kLargePage) return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(memory) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(memory) + bytes) & ~(kLargePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

namespace {
constexpr size_t kMappedPixels = size_t{1} << 20;  // blocks from here up are mapped on their own
constexpr size_t kLargePageBytes = size_t{2} << 20;

size_t MappedSize(size_t bytes) {
    const size_t page = 4096;
    return (bytes + page - 1) / page * page;
}
}  // namespace

void* AllocatePixels(size_t bytes) {
    if (bytes < kMappedPixels) {
        if (void* p = std::malloc(bytes ? bytes : 1)) return p;
        throw std::bad_alloc();
    }
    // Mapped with room to start on a large-page boundary; the rest is unmapped again.
    const size_t size = MappedSize(bytes);
    if (size > SIZE_MAX - kLargePageBytes) throw std::bad_alloc();
    void* raw = mmap(nullptr, size + kLargePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kLargePageBytes - 1) & ~(uintptr_t{kLargePageBytes} - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + size + kLargePageBytes;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    AskForLargePages(reinterpret_cast<void*>(aligned), size);
    return reinterpret_cast<void*>(aligned);
}

void FreePixels(void* memory, size_t bytes) {
    if (!memory) return;
    if (bytes < kMappedPixels) {
        std::free(memory);
        return;
    }
    munmap(memory, MappedSize(bytes));
}
