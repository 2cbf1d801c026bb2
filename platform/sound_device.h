// The sound device behind the sound bank: plays a WAVE image from memory without
// waiting for it to end. Only one sound plays at a time.
#pragma once

#include <cstddef>

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // Starts the sound at once, stopping whatever is playing. Returns whether it started.
    virtual bool PlayNow(const unsigned char* wave, size_t size) = 0;

    // Starts the sound only when nothing is playing. Returns whether it started.
    virtual bool PlayIfIdle(const unsigned char* wave, size_t size) = 0;
};

// The process's device; null (the default) means silence. Not owned.
SoundDevice* GetSoundDevice();
void SetSoundDevice(SoundDevice* device);
