// Hints to the system about the surfaces' memory, where it takes them (Linux); on
// Windows, large pages need a privilege ordinary users lack, so there are none.
#pragma once

#include <cstddef>

// Asks for large pages for a block about to be filled; small blocks are left alone.
void AskForLargePages(void* memory, size_t bytes);

// Pixel memory. On Linux blocks of a megabyte and more are mapped on their own, on a
// 2 MB boundary: given back, they return to the system at once, whatever else the heap
// holds (a freed block inside the heap stays resident until the heap is trimmed, and
// counts in the peak), and a screen-sized one can use large pages. Throws bad_alloc.
void* AllocatePixels(size_t bytes);
void FreePixels(void* memory, size_t bytes);
