// Must not compile: the platform layer knows nothing of the scene above it.
#include "platform/surface.h"
#include "world/world.h"
