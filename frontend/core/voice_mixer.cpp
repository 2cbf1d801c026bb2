#include "frontend/core/voice_mixer.h"

int16_t ClampSample(int32_t mixed) {
    return static_cast<int16_t>(mixed > 32767 ? 32767 : mixed < -32768 ? -32768 : mixed);
}

void VoiceMixer::Start(const int16_t* samples, size_t count) {
    if (Busy()) {
        fading = current;
        fadingLength = length;
        fadingPosition = position;
        fadeLeft = kCutFadeSamples;
    }
    current = samples;
    length = count;
    position = 0;
}

void VoiceMixer::Mix(int16_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        int32_t sample = 0;
        if (current && position < length) sample = current[position++];
        if (fadeLeft > 0) {
            if (fading && fadingPosition < fadingLength) sample += fading[fadingPosition++] * fadeLeft / kCutFadeSamples;
            if (--fadeLeft == 0) fading = nullptr;
        }
        out[i] = ClampSample(sample);
    }
}
