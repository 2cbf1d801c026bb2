// The sound device on SDL2: one audio output opened once, in one fixed format
// (22050 Hz, signed 16-bit, mono), with its own one-voice mixer.
//
// Use from the front end:
//
//     std::unique_ptr<SoundDevice> sound = OpenSdlSoundDevice();  // may be null
//     SetSoundDevice(sound.get());                                 // null = silence
//     ... run the saver: the world's PlaySoundEffect reaches it ...
//     SetSoundDevice(nullptr);                                     // before `sound` goes
//
// Call it from the main thread, after SDL_Init. If SDL_INIT_AUDIO was not part of
// SDL_Init, the device initialises the audio subsystem itself and shuts it down again
// when destroyed. There is no need to open it when sounds are off ("Sound Effects" 0,
// as in the preview): the world never calls the device then.
//
// With no audio device (no sound server, no card, a refusal) the factory says so once
// on standard error and returns null: the saver runs silent and nothing else fails.
// If the device goes away later, plays are refused and the saver carries on silent.
#pragma once

#include <memory>

#include "platform/sound_device.h"

// Opens the default audio output and converts every sound of the sound bank to the
// output format, so no play ever converts or allocates. Null when there is no device.
std::unique_ptr<SoundDevice> OpenSdlSoundDevice();
