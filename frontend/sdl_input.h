// SDL's events as the input policy reads them.
#pragma once

#include "frontend/core/input_policy.h"

union SDL_Event;

// The input an SDL event stands for; false when it is none (a window event other than
// the close box, a timer, ...).
bool InputFromSdlEvent(const SDL_Event& event, InputEvent* input);
