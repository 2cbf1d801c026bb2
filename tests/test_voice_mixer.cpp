// The one-voice mixer: a sound plays as it is, a cut-off one fades under the next, and
// what they add up to is held to 16 bits rather than wrapping round.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/core/voice_mixer.h"

TEST(VoiceMixer, MixedSamplesClipAtTheSixteenBitRange) {
    const struct {
        int32_t mixed;
        int16_t out;
    } cases[] = {{0, 0},          {1234, 1234},     {32767, 32767},   {32768, 32767},
                 {65534, 32767},  {-32768, -32768}, {-32769, -32768}, {-65536, -32768}};
    for (const auto& c : cases) EXPECT_EQ(ClampSample(c.mixed), c.out) << c.mixed;
}

TEST(VoiceMixer, ACutSoundFadesUnderTheNextAndTheSumClips) {
    const std::vector<int16_t> loud(1000, 30000), quiet(1000, 100), next(1000, 30000);
    VoiceMixer mixer;
    std::vector<int16_t> out(4);
    mixer.Mix(out.data(), out.size());
    EXPECT_EQ(out, std::vector<int16_t>(4, 0)) << "silence before any sound";

    mixer.Start(quiet.data(), quiet.size());
    mixer.Mix(out.data(), out.size());
    EXPECT_EQ(out, std::vector<int16_t>(4, 100));

    mixer.Start(loud.data(), loud.size());
    mixer.Start(next.data(), next.size());  // cuts the loud one: it fades out under the next
    std::vector<int16_t> fade(VoiceMixer::kCutFadeSamples + 10);
    mixer.Mix(fade.data(), fade.size());
    EXPECT_EQ(fade[0], 32767) << "30000 + 30000 clips";
    for (int16_t s : fade) EXPECT_GT(s, 0) << "never wraps round to the other sign";
    EXPECT_EQ(fade.back(), 30000) << "after the fade only the new sound plays";
    EXPECT_TRUE(mixer.Busy());
}
