/*
 * Reports on stderr that no settings dialog exists and returns 1.
 */
#include <cstdio>

#include "frontend/front_ends.h"

int RunConfigDialog(const CommandLine&) {
    std::fprintf(stderr, "vandrel: the settings dialog is not available in this build\n");
    return 1;
}
