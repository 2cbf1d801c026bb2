#include <cstdio>

#include "frontend/front_ends.h"

int RunSaverWindow(const CommandLine&) {
    std::fprintf(stderr, "vandrel: the saver window is not available in this build; try --headless\n");
    return 1;
}
