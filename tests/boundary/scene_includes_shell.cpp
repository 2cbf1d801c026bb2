// Must not compile: the scene reaches only platform/ headers besides its own.
#include "shell/settings.h"
#include "world/world.h"
