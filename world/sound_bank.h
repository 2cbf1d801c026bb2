// The sound bank plays the sound table's sounds through the sound device; the table
// itself (names, resources, priorities) is platform/sound_table.h.
#pragma once

#include "platform/sound_table.h"
#include "world/world.h"
