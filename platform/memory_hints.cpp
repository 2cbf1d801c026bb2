// Memory hints for Linux: large pages for the screen-sized surfaces.
#include "platform/memory_hints.h"

#include <cstdint>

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
