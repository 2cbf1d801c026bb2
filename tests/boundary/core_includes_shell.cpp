// Must not compile: the front-end core serves the shell, never the other way round.
#include "shell/settings.h"
#include "frontend/core/input_policy.h"
