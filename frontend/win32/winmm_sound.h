// The sound device on Windows: the multimedia system's sndPlaySound, from memory and
// without waiting. Windows plays one such sound at a time, as the sound bank expects.
#pragma once

#include "platform/sound_device.h"

class WinmmSoundDevice : public SoundDevice {
public:
    ~WinmmSoundDevice() override;  // stops what is playing: its memory may go with the program
    bool PlayNow(const unsigned char* wave, size_t size) override;
    bool PlayIfIdle(const unsigned char* wave, size_t size) override;
};
