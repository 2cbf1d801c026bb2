// Must not compile: the scene reaches only platform/ headers besides its own.
#include "world/world.h"
#include "shell/settings.h"
