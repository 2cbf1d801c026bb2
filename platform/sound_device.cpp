/*
 * Holds the process-wide sound device pointer, null until one is set.
 */
#include "platform/sound_device.h"

namespace {
SoundDevice* gDevice = nullptr;
}  // namespace

SoundDevice* GetSoundDevice() { return gDevice; }
void SetSoundDevice(SoundDevice* device) { gDevice = device; }
