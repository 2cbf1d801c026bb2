// Hints to the system about the surfaces' memory, where it takes them (Linux); on
// Windows, large pages need a privilege ordinary users lack, so there are none.
#pragma once

#include <cstddef>

// Asks for large pages for a block about to be filled; small blocks are left alone.
void AskForLargePages(void* memory, size_t bytes);
