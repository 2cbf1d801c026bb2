// The sound bank's fixed table: the WAVE resource behind each sound number 0-27 and
// the priority that decides whether it cuts off the sound playing.
#pragma once

#include "world/world.h"

// Resource name of sound `index` (0-27), or null outside that range.
const char* SoundResourceName(int index);

// Cut-in priority of sound `index` (0-27), or 0 outside that range.
int SoundPriority(int index);
