// How the resources are found on each system: embedded by the assembler (Linux) or as
// Win32 resources of the program file (Windows).
#pragma once

#include <cstddef>

// Tells the system that a resource's bytes are decoded and need not stay in memory.
void ReleaseResourcePages(const unsigned char* data, size_t size);
