// Resources of the program file itself (resources/vandrel.rc, compiled by windres):
// pictures as BITMAP resources, sounds as resources of the type "WAVE".
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/resource_lookup.h"
#include "platform/resources.h"

namespace {
// A name of digits alone is a numbered resource (the dialogs' pictures 146 and 157).
LPCSTR ResourceId(const char* name) {
    if (!name[0] || std::strspn(name, "0123456789") != std::strlen(name)) return name;
    return MAKEINTRESOURCEA(std::atoi(name));
}
}  // namespace

bool FindResourceData(const char* type, const char* name, ResourceData* out) {
    const HMODULE module = GetModuleHandleA(nullptr);
    const LPCSTR kind = std::strcmp(type, "BITMAP") == 0 ? MAKEINTRESOURCEA(2) : type;  // RT_BITMAP
    HRSRC found = FindResourceA(module, ResourceId(name), kind);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return false;
    if (out) *out = {static_cast<const unsigned char*>(data), static_cast<size_t>(SizeofResource(module, found))};
    return true;
}

// The system pages the program file's resources in and out by itself.
void ReleaseResourcePages(const unsigned char*, size_t) {}
