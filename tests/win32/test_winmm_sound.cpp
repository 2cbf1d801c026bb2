// The sound device over the multimedia system's sndPlaySound: one voice; a sound asked
// to play only into silence does not start while another plays, and says so. Where the
// machine has no sound output (a build machine, wine without audio), nothing can start
// and the test says it was skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "frontend/win32/winmm_sound.h"

namespace {
// A second of a quiet 8-bit mono tone at 8000 samples per second, as a RIFF WAVE image.
std::string ToneWave() {
    const uint32_t samples = 8000;
    std::string w = "RIFF";
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&w](uint16_t v) {
        w.push_back(static_cast<char>(v & 0xFF));
        w.push_back(static_cast<char>(v >> 8));
    };
    u32(36 + samples);
    w += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    w += "data";
    u32(samples);
    for (uint32_t i = 0; i < samples; ++i) w.push_back(static_cast<char>(i % 20 < 10 ? 0x88 : 0x78));
    return w;
}
}  // namespace

TEST(WinmmSound, OneVoiceAndANoStopPlayIsRefusedWhileASoundPlays) {
    const std::string tone = ToneWave();
    const auto* data = reinterpret_cast<const unsigned char*>(tone.data());
    WinmmSoundDevice device;
    if (!device.PlayNow(data, tone.size())) GTEST_SKIP() << "no sound output here";
    EXPECT_FALSE(device.PlayIfIdle(data, tone.size()));  // the first is still playing
    EXPECT_TRUE(device.PlayNow(data, tone.size()));      // cutting it off is allowed
    Sleep(1500);                                         // the tone has ended
    EXPECT_TRUE(device.PlayIfIdle(data, tone.size()));
}
