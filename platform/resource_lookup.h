// How the resources are found on each system: embedded by the assembler (Linux) or as
// Win32 resources of the program file (Windows).
#pragma once

#include <cstddef>

// Tells the system that a resource's bytes are decoded and need not stay in memory (on
// Linux every embedded resource's pages go with them: they are all read at start only).
void ReleaseResourcePages(const unsigned char* data, size_t size);
