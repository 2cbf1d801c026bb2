// The saver's settings record: seven signed 32-bit values, in storage order.
// Filled by LoadSettings and written by SaveSettings (shell/settings.h).
#pragma once

#include <cstdint>

struct Settings {
    int32_t numberOfPeople = 150;   // people the world keeps on the screen
    int32_t armageddonTime = 120;   // seconds from arming the Armageddon timer to its trigger
    int32_t darkenAmount = 20;      // each tick darkens darkenAmount x 10 random pixels
    int32_t footprintAmount = 100;  // darkness of footprints; 0 = none
    int32_t soundEffects = 1;       // 0 = no sound is loaded or played
    int32_t blackenScreen = 0;      // 1 = start from black instead of the desktop picture
    int32_t showPlinth = 1;         // 1 = darken toward the tiled picture, 0 = toward black
};
