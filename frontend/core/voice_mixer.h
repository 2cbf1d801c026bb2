// The one-voice mixer behind a sound device that mixes itself: one sound plays at a
// time, and a sound cut off by a new one fades out under it for a few milliseconds so
// the cut does not click. Plain memory and arithmetic: the host's audio thread calls
// Mix with the device locked, the main thread Start.
#pragma once

#include <cstddef>
#include <cstdint>

// A mixed sample held to the 16-bit range (two loud sounds overlapping in a fade must
// clip, not wrap round to the opposite sign).
int16_t ClampSample(int32_t mixed);

class VoiceMixer {
public:
    // A cut-off sound fades out over this many samples (10 ms at 22050 Hz).
    static constexpr int kCutFadeSamples = 220;

    // A sound is playing and not finished.
    bool Busy() const { return current && position < length; }
    // Starts samples[0, count); the sound playing until now fades out under it. The
    // samples must stay valid while they play.
    void Start(const int16_t* samples, size_t count);
    // Fills out with the next count samples (silence when nothing plays).
    void Mix(int16_t* out, size_t count);

private:
    const int16_t* current = nullptr;  // the sound playing (or finished); null = none yet
    size_t length = 0;                 // its length in samples
    size_t position = 0;               // next sample to play
    const int16_t* fading = nullptr;   // a cut-off sound fading out under the new one
    size_t fadingLength = 0;           // its length in samples
    size_t fadingPosition = 0;         // its next sample
    int fadeLeft = 0;                  // samples of fade remaining
};
