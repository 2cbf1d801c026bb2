// The sound bank: what gets loaded, which sound cuts in and which waits for silence,
// and the shipped WAVE files themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/sound_device.h"
#include "world/sound_bank.h"
#include "world/world.h"

namespace {

constexpr int kAttack99 = 6;
constexpr int kConvert = 8;
constexpr int kFirecast = 10;
constexpr int kPunch1 = 11;
constexpr int kPunch2 = 12;
constexpr int kSwords1 = 19;
constexpr int kWarLoop = 24;
constexpr int kSiteSpell = 25;
constexpr int kLightning = 26;
constexpr int kSwirl = 27;

struct ExpectedSound {
    const char* name;
    int priority;
};

// The bank in index order, written out independently of the code under test.
const ExpectedSound kExpected[kSoundCount] = {
    {"WAV_ATTACK1A", 8},   {"WAV_ATTACK1B", 8},   {"WAV_ATTACK1C", 9},      {"WAV_ATTACK3A", 9}, {"WAV_ATTACK3B", 9},
    {"WAV_ATTACK3C", 9},   {"WAV_ATTACK99", 12},  {"WAV_CONVERT_SPELL", 7}, {"WAV_CONVERT", 7},  {"WAV_CONVERT2", 7},
    {"WAV_FIRECAST", 8},   {"WAV_PUNCH1", 9},     {"WAV_PUNCH2", 9},        {"WAV_PUNCH3", 9},   {"WAV_PUNCH4", 9},
    {"WAV_PUNCH5", 9},     {"WAV_PUNCH6", 9},     {"WAV_PUNCH7", 9},        {"WAV_PUNCH8", 9},   {"WAV_SWORDS1", 9},
    {"WAV_SWORDS2", 9},    {"WAV_SWORDS3", 9},    {"WAV_SWORDS4", 9},       {"WAV_SWORDS5", 9},  {"WAV_WARLOOP", 0},
    {"WAV_SITESPELL", 11}, {"WAV_LIGHTNING", 10}, {"WAV_SWIRL", 11},
};

// A device that records every request. A sound it starts keeps it busy until the
// test ends it with Finish(), so "still audible" and "silent again" are explicit.
class RecordingSoundDevice : public SoundDevice {
public:
    struct Request {
        bool now;                   // PlayNow (true) or PlayIfIdle (false)
        const unsigned char* wave;  // the image handed over
        bool started;               // what the device answered
    };

    bool PlayNow(const unsigned char* wave, size_t size) override {
        EXPECT_GT(size, 0u);
        busy = refuseAll ? busy : true;
        requests.push_back({true, wave, !refuseAll});
        return !refuseAll;
    }

    bool PlayIfIdle(const unsigned char* wave, size_t size) override {
        EXPECT_GT(size, 0u);
        const bool start = !busy && !refuseAll;
        if (start) busy = true;
        requests.push_back({false, wave, start});
        return start;
    }

    void Finish() { busy = false; }

    std::vector<Request> requests;  // every call, in order
    bool busy = false;              // a started sound is still audible
    bool refuseAll = false;         // a broken device: nothing ever starts
};

const unsigned char* EmbeddedWave(int index) {
    ResourceData found{};
    if (!FindResourceData("WAVE", kExpected[index].name, &found)) return nullptr;
    return found.data;
}

class SoundBankTest : public ::testing::Test {
protected:
    void SetUp() override { SetSoundDevice(&device); }
    void TearDown() override { SetSoundDevice(nullptr); }

    // A fresh scene with the sounds loaded as the saver window loads them.
    std::unique_ptr<CWorld> LoadedWorld() {
        auto world = std::make_unique<CWorld>(320, 240, &settings);
        world->LoadSounds();
        return world;
    }

    // Plays one sound and returns how the device was asked (nothing asked: -1).
    int Play(CWorld& world, int index) {
        const size_t before = device.requests.size();
        world.PlaySoundEffect(index);
        if (device.requests.size() == before) return -1;
        EXPECT_EQ(device.requests.size(), before + 1) << "one sound, one request";
        return device.requests.back().now ? 1 : 0;
    }

    static constexpr int kNow = 1;     // asked to cut in
    static constexpr int kIfIdle = 0;  // asked to play only into silence

    Settings settings;
    RecordingSoundDevice device;
};

TEST_F(SoundBankTest, LoadFindsEverySoundWithItsPriority) {
    auto world = LoadedWorld();
    for (int i = 0; i < kSoundCount; ++i) {
        SCOPED_TRACE(kExpected[i].name);
        ASSERT_NE(EmbeddedWave(i), nullptr) << "resource missing";
        EXPECT_NE(world->soundData[i], nullptr);
        EXPECT_EQ(world->soundData[i], EmbeddedWave(i));
        EXPECT_GT(world->soundSize[i], 44u);
        EXPECT_EQ(world->soundPriority[i], kExpected[i].priority);
        EXPECT_STREQ(SoundResourceName(i), kExpected[i].name);
    }
    EXPECT_EQ(world->playingPriority, 0);
}

TEST_F(SoundBankTest, SoundsOffLoadsNothingAndPlaysNothing) {
    settings.soundEffects = 0;
    auto world = LoadedWorld();
    for (int i = 0; i < kSoundCount; ++i) {
        EXPECT_EQ(world->soundData[i], nullptr);
        EXPECT_EQ(world->soundData[i], nullptr);
        world->PlaySoundEffect(i);
    }
    EXPECT_TRUE(device.requests.empty());
    EXPECT_EQ(world->playingPriority, 0);

    // Switched off after loading: every play returns at once, the reference untouched.
    settings.soundEffects = 1;
    auto loaded = LoadedWorld();
    EXPECT_EQ(Play(*loaded, kAttack99), kNow);
    settings.soundEffects = 0;
    for (int i = 0; i < kSoundCount; ++i) loaded->PlaySoundEffect(i);
    EXPECT_EQ(device.requests.size(), 1u);
    EXPECT_EQ(loaded->playingPriority, 12);
}

TEST_F(SoundBankTest, FirstSoundCutsInUnlessItIsTheWarLoop) {
    for (int i = 0; i < kSoundCount; ++i) {
        SCOPED_TRACE(kExpected[i].name);
        auto world = LoadedWorld();
        device.busy = true;  // something from before is still audible
        const int asked = Play(*world, i);
        ASSERT_EQ(asked, i == kWarLoop ? kIfIdle : kNow);
        EXPECT_EQ(device.requests.back().wave, EmbeddedWave(i)) << "the sound's own image";
        EXPECT_EQ(world->playingPriority, kExpected[i].priority);
    }
}

TEST_F(SoundBankTest, WarLoopPlaysOnlyIntoSilence) {
    auto world = LoadedWorld();
    EXPECT_EQ(Play(*world, kWarLoop), kIfIdle);
    EXPECT_TRUE(device.requests.back().started);
    // While it plays, a second loop is refused; anything else cuts it off.
    EXPECT_EQ(Play(*world, kWarLoop), kIfIdle);
    EXPECT_FALSE(device.requests.back().started);
    EXPECT_EQ(Play(*world, kConvert), kNow);
    EXPECT_EQ(world->playingPriority, 7);
}

TEST_F(SoundBankTest, AfterTheBattleCryAPunchWaitsForSilenceThenLeads) {
    auto world = LoadedWorld();
    EXPECT_EQ(Play(*world, kAttack99), kNow);
    EXPECT_EQ(world->playingPriority, 12);

    // The cry is still audible: the punch is dropped and the cry stays the reference.
    EXPECT_EQ(Play(*world, kPunch1), kIfIdle);
    EXPECT_FALSE(device.requests.back().started);
    EXPECT_EQ(world->playingPriority, 12);

    // Once the cry has ended the punch plays and becomes the reference...
    device.Finish();
    EXPECT_EQ(Play(*world, kPunch1), kIfIdle);
    EXPECT_TRUE(device.requests.back().started);
    EXPECT_EQ(world->playingPriority, 9);

    // ...so a second punch while the first is audible is dropped (equal, not above 10)...
    EXPECT_EQ(Play(*world, kPunch2), kIfIdle);
    EXPECT_FALSE(device.requests.back().started);
    EXPECT_EQ(world->playingPriority, 9);

    // ...a fireball cast (lower) waits too, and lightning (higher) cuts the punch off.
    EXPECT_EQ(Play(*world, kFirecast), kIfIdle);
    EXPECT_EQ(Play(*world, kLightning), kNow);
    EXPECT_EQ(world->playingPriority, 10);
}

TEST_F(SoundBankTest, TheReferenceIsTheSoundStartedLastNotTheOneAudible) {
    auto world = LoadedWorld();
    EXPECT_EQ(Play(*world, kSwirl), kNow);
    device.Finish();  // long silent, yet the swirl still sets the bar
    EXPECT_EQ(Play(*world, kLightning), kIfIdle);
    EXPECT_TRUE(device.requests.back().started);
    EXPECT_EQ(world->playingPriority, 10);
}

TEST_F(SoundBankTest, EqualPrioritiesCutInOnlyAboveTen) {
    struct Case {
        int first, second;
        int asked;  // how the second is asked to play
    } cases[] = {
        {kSwirl, kSwirl, kNow},             // 11 = 11: stops the first and starts again
        {kSiteSpell, kSwirl, kNow},         // 11 = 11
        {kAttack99, kAttack99, kNow},       // 12 = 12
        {kLightning, kLightning, kIfIdle},  // 10 = 10
        {kPunch1, kSwords1, kIfIdle},       // 9 = 9
        {kWarLoop, kWarLoop, kIfIdle},      // 0 = 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kExpected[c.first].name) + " then " + kExpected[c.second].name);
        auto world = LoadedWorld();
        device.busy = false;
        Play(*world, c.first);
        ASSERT_TRUE(device.busy);
        EXPECT_EQ(Play(*world, c.second), c.asked);
        EXPECT_EQ(device.requests.back().started, c.asked == kNow);
        EXPECT_EQ(world->playingPriority, kExpected[c.second].priority);
    }
}

TEST_F(SoundBankTest, ACutInCountsEvenWhenTheDeviceRefusesIt) {
    auto world = LoadedWorld();
    device.refuseAll = true;
    EXPECT_EQ(Play(*world, kPunch1), kNow);
    EXPECT_EQ(world->playingPriority, 9);  // recorded although nothing started
    EXPECT_EQ(Play(*world, kConvert), kIfIdle);
    EXPECT_EQ(world->playingPriority, 9);  // a refused quiet play changes nothing

    // No device at all (silence) behaves like one that refuses everything.
    SetSoundDevice(nullptr);
    auto silent = LoadedWorld();
    silent->PlaySoundEffect(kLightning);
    EXPECT_EQ(silent->playingPriority, 10);
    silent->PlaySoundEffect(kPunch1);
    EXPECT_EQ(silent->playingPriority, 10);
}

TEST_F(SoundBankTest, IndexOutsideTheBankDoesNothing) {
    auto world = LoadedWorld();
    for (int index : {-1, kSoundCount, 1000, INT32_MIN}) world->PlaySoundEffect(index);
    EXPECT_TRUE(device.requests.empty());
    EXPECT_EQ(world->playingPriority, 0);
}

// ------------------------------------------------------------------ the shipped files

uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

TEST(SoundFiles, EveryEmbeddedSoundIsMonoEightBitPcmOfTheRightSize) {
    for (const ExpectedSound& sound : kExpected) {
        SCOPED_TRACE(sound.name);
        ResourceData wave{};
        ASSERT_TRUE(FindResourceData("WAVE", sound.name, &wave));
        const unsigned char* p = wave.data;
        EXPECT_GE(wave.size, 1024u);
        EXPECT_LE(wave.size, 53u * 1024u);
        ASSERT_GE(wave.size, 12u);
        ASSERT_EQ(std::memcmp(p, "RIFF", 4), 0);
        ASSERT_EQ(std::memcmp(p + 8, "WAVE", 4), 0);
        EXPECT_EQ(U32(p + 4), wave.size - 8);

        bool haveFormat = false;
        const unsigned char* samples = nullptr;
        uint32_t sampleCount = 0;
        for (size_t at = 12; at + 8 <= wave.size;) {
            const uint32_t chunk = U32(p + at + 4);
            ASSERT_LE(chunk, wave.size - at - 8) << "chunk runs past the end";
            if (std::memcmp(p + at, "fmt ", 4) == 0) {
                ASSERT_GE(chunk, 16u);
                const unsigned char* f = p + at + 8;
                EXPECT_EQ(U16(f), 1) << "PCM";
                EXPECT_EQ(U16(f + 2), 1) << "mono";
                const uint32_t rate = U32(f + 4);
                EXPECT_TRUE(rate == 6000 || rate == 8000 || rate == 11025 || rate == 22050) << rate;
                EXPECT_EQ(U32(f + 8), rate) << "byte rate";
                EXPECT_EQ(U16(f + 12), 1) << "block align";
                EXPECT_EQ(U16(f + 14), 8) << "bits per sample";
                haveFormat = true;
            } else if (std::memcmp(p + at, "data", 4) == 0) {
                samples = p + at + 8;
                sampleCount = chunk;
            }
            at += 8 + chunk + (chunk & 1);
        }
        EXPECT_TRUE(haveFormat);
        ASSERT_NE(samples, nullptr);
        ASSERT_GT(sampleCount, 0u);
        // Starts and ends at rest (unsigned 8-bit silence is 128): no click either end.
        EXPECT_NEAR(samples[0], 128, 2);
        EXPECT_NEAR(samples[sampleCount - 1], 128, 2);
    }
}

// The samples of an embedded sound, centred on 0 with full scale 1, and its rate.
struct Pcm {
    uint32_t rate = 0;
    std::vector<double> samples;
};

Pcm ReadPcm(const char* name) {
    Pcm out;
    ResourceData wave{};
    if (!FindResourceData("WAVE", name, &wave)) return out;
    const unsigned char* p = wave.data;
    for (size_t at = 12; at + 8 <= wave.size;) {
        const uint32_t chunk = U32(p + at + 4);
        if (chunk > wave.size - at - 8) break;
        if (std::memcmp(p + at, "fmt ", 4) == 0 && chunk >= 16) out.rate = U32(p + at + 12);
        if (std::memcmp(p + at, "data", 4) == 0)
            for (uint32_t i = 0; i < chunk; ++i) out.samples.push_back((p[at + 8 + i] - 128) / 128.0);
        at += 8 + chunk + (chunk & 1);
    }
    return out;
}

// One section of a Butterworth filter (the cookbook biquad).
struct Section {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Section(bool highPass, double freq, double q, double rate) {
        const double w = 2 * std::numbers::pi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        const double k = highPass ? (1 + c) / 2 : (1 - c) / 2;
        b0 = k / a0;
        b1 = (highPass ? -2 * k : 2 * k) / a0;
        b2 = k / a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// dB of the loudest 50 ms RMS between 250 Hz and 7 kHz (8th-order Butterworth edges):
// about what a laptop's small speakers play.
double SmallSpeakerLevel(const Pcm& pcm) {
    std::vector<double> s = pcm.samples;
    const double q[] = {0.5098, 0.6013, 0.9000, 2.5629};
    for (double qq : q) {
        Section hp(true, 250.0, qq, pcm.rate);
        for (double& v : s) v = hp.Step(v);
        if (7000.0 < 0.45 * pcm.rate) {
            Section lp(false, 7000.0, qq, pcm.rate);
            for (double& v : s) v = lp.Step(v);
        }
    }
    const size_t w = pcm.rate / 20;
    double acc = 0, best = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        acc += s[i] * s[i];
        if (i >= w) acc -= s[i - w] * s[i - w];
        best = std::max(best, acc);
    }
    return 10 * std::log10(std::max(best / w, 1e-12));
}

TEST(SoundFiles, EverySoundCarriesOnSmallSpeakers) {
    // A punch or drum whose energy all lies in the bass vanishes on a laptop: every
    // sound stays within 6 dB of the median level in the band small speakers play.
    std::vector<double> levels;
    for (const ExpectedSound& sound : kExpected) {
        const Pcm pcm = ReadPcm(sound.name);
        ASSERT_GT(pcm.rate, 0u) << sound.name;
        levels.push_back(SmallSpeakerLevel(pcm));
    }
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[kSoundCount / 2 - 1] + sorted[kSoundCount / 2]) / 2;
    for (int i = 0; i < kSoundCount; ++i) EXPECT_NEAR(levels[i], median, 6.0) << kExpected[i].name;
}

TEST(SoundFiles, SiteSpellOpeningHoldsItsLevel) {
    // The line-up restarts the spell every 11 ticks (0.33 s): an opening that swells up
    // from silence would pulse. Every 20 ms of the opening keeps near its median level.
    const Pcm pcm = ReadPcm("WAV_SITESPELL");
    ASSERT_GT(pcm.rate, 0u);
    const size_t w = pcm.rate / 50, end = pcm.rate * 33 / 100;
    ASSERT_GE(pcm.samples.size(), end);
    std::vector<double> levels;
    for (size_t at = 0; at + w <= end; at += w / 2) {
        double sum = 0;
        for (size_t i = at; i < at + w; ++i) sum += pcm.samples[i] * pcm.samples[i];
        levels.push_back(10 * std::log10(std::max(sum / w, 1e-12)));
    }
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (size_t k = 0; k < levels.size(); ++k) EXPECT_GT(levels[k], median - 8.0) << "at " << k * w / 2 << " samples";
}

}  // namespace
