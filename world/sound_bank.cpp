// The sound bank: 28 WAVE resources, played one at a time through the sound device.
// A new sound cuts off the playing one only when its priority is higher than that of
// the sound started last (or equal and above 10); otherwise it plays into silence only.
#include "world/sound_bank.h"

#include "platform/resources.h"
#include "platform/sound_device.h"

namespace {
// Priorities of this level and above cut off a sound of their own level.
constexpr int kSelfInterruptAbove = 10;
}  // namespace

void CWorld::LoadSounds() {
    if (settings->soundEffects == 0) return;

    // Each sound's image and size, then the priority table.
    for (int i = 0; i < kSoundCount; ++i) {
        ResourceData found{};
        if (FindResourceData("WAVE", SoundResourceName(i), &found)) {
            soundData[i] = found.data;
            soundSize[i] = found.size;
        } else {
            soundData[i] = nullptr;
            soundSize[i] = 0;
        }
        soundPriority[i] = 0;
    }
    for (int i = 0; i < kSoundCount; ++i) soundPriority[i] = SoundPriority(i);
}

void CWorld::PlaySoundEffect(int index) {
    if (settings->soundEffects == 0) return;
    if (index < 0 || index >= kSoundCount) return;
    // A sound that was never loaded (sounds were off at load time) has nothing to play.
    if (soundData[index] == nullptr) return;

    const int priority = soundPriority[index];
    SoundDevice* device = GetSoundDevice();
    if (priority > playingPriority || (priority == playingPriority && priority > kSelfInterruptAbove)) {
        if (device) device->PlayNow(soundData[index], soundSize[index]);
        playingPriority = priority;  // recorded whether or not the device started it
        return;
    }
    if (device && device->PlayIfIdle(soundData[index], soundSize[index])) playingPriority = priority;
}

void CWorld::ReleaseSounds() {
    // Embedded resources live as long as the process; releasing only forgets them.
    for (int i = 0; i < kSoundCount; ++i) {
        soundData[i] = nullptr;
        soundSize[i] = 0;
    }
}
