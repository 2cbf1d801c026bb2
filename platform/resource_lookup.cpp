// Resources embedded at build time (cmake/embed_resources.cmake) and found in their table.
#include "platform/resource_lookup.h"

#include <algorithm>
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

namespace {
// Drops the whole pages of [from, to) from the process: they are read again from the
// program file if ever needed.
void DropPages(uintptr_t from, uintptr_t to) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return;
    const uintptr_t page = static_cast<uintptr_t>(pageSize);
    const uintptr_t first = (from + page - 1) / page * page;
    const uintptr_t last = to / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}
}  // namespace

// The program's pages holding an embedded file need not stay in memory once the file is
// decoded. Reading one brings in its neighbours too (the system maps the pages around a
// fault, a large block of the file at a time), so the pages of every embedded file go:
// all of them are read only while the scene starts.
void ReleaseResourcePages(const unsigned char* data, size_t size) {
    uintptr_t from = reinterpret_cast<uintptr_t>(data), to = from + size;
    for (size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        const EmbeddedResource& r = kEmbeddedResources[i];
        if (!r.data) continue;
        from = std::min(from, reinterpret_cast<uintptr_t>(r.data));
        to = std::max(to, reinterpret_cast<uintptr_t>(r.data) + r.size);
    }
    DropPages(from, to);
}
