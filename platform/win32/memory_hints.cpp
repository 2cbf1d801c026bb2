#include "platform/memory_hints.h"

#include <cstdlib>
#include <new>

// Windows gives large pages only to holders of SeLockMemoryPrivilege, and only for
// memory allocated as such: ordinary pages serve.
void AskForLargePages(void*, size_t) {}

// The heap serves every pixel block here.
void* AllocatePixels(size_t bytes) {
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}

void FreePixels(void* memory, size_t) { std::free(memory); }
