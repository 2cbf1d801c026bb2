// Must not compile: the scene reaches only platform/ headers besides its own.
#include "people/person.h"
#include "frontend/present_plan.h"
