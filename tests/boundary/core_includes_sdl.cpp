// Must not compile: the front-end core is free of any window system, SDL included.
#include <SDL.h>
