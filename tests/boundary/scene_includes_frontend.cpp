// Must not compile: the scene reaches only platform/ headers besides its own.
#include "frontend/core/present_plan.h"
#include "people/person.h"
