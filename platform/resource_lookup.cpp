// Resources embedded at build time (cmake/embed_resources.cmake) and found in their table.
#include "platform/resource_lookup.h"

#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/resources.h"

// Generated at build time from the files under resources/.
struct EmbeddedResource {
    const char* type;
    const char* name;
    const unsigned char* data;
    size_t size;
};
extern const EmbeddedResource kEmbeddedResources[];
extern const size_t kEmbeddedResourceCount;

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

// The program's pages holding an embedded file need not stay in memory once the file is
// decoded: they are dropped, and read again from the program file if ever needed.
void ReleaseResourcePages(const unsigned char* data, size_t size) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return;
    const uintptr_t page = static_cast<uintptr_t>(pageSize);
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
    const uintptr_t last = (reinterpret_cast<uintptr_t>(data) + size) / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}
