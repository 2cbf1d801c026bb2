#include "frontend/sdl_sound_device.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "frontend/core/voice_mixer.h"
#include "platform/resource_lookup.h"
#include "platform/resources.h"
#include "platform/sound_table.h"

namespace {

constexpr int kOutputRate = 22050;       // every sound is converted to this rate
constexpr Uint16 kOutputSamples = 1024;  // device buffer: about 46 ms, half the wake-ups of 23 ms

// Says once per process why the saver is silent.
void ReportSilent(const char* why) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    std::fprintf(stderr, "vandrel: no sound (%s); running silent\n", why);
}

// ALSA's library prints its own complaints (eight lines on a machine without a sound
// card) before SDL reports the failure. SDL loads the library at run time; loading the
// same library here and giving it an error handler that drops the text keeps the start
// to our one line. Without ALSA installed this does nothing.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    // Kept loaded for the life of the process: SDL's own load shares this one.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(DropAlsaMessage);
}

// The room SDL converts a sound in: the worst case of its steps, up to 16 times the
// sound, of which a conversion writes a quarter or so. Fresh pages of its own, so the
// part never written costs no memory, and all of it goes back at once (a heap block
// would stay resident, under the converted sounds allocated after it, until trimmed).
struct ConversionRoom {
    explicit ConversionRoom(size_t size) : length(size) {
        void* m = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        bytes = m == MAP_FAILED ? nullptr : static_cast<Uint8*>(m);
    }
    ~ConversionRoom() {
        if (bytes) munmap(bytes, length);
    }
    ConversionRoom(const ConversionRoom&) = delete;
    ConversionRoom& operator=(const ConversionRoom&) = delete;

    Uint8* bytes = nullptr;  // the mapping; null when there was no room
    size_t length;           // its size
};

class SdlSoundDevice : public SoundDevice {
public:
    explicit SdlSoundDevice(bool ownsSubsystem) : ownsSubsystem(ownsSubsystem) {}

    ~SdlSoundDevice() override {
        if (device) SDL_CloseAudioDevice(device);
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    // Opens the output, paused. False (with SDL's reason) when there is none.
    bool Open() {
        SDL_AudioSpec want{};
        want.freq = kOutputRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = kOutputSamples;
        want.callback = MixCallback;
        want.userdata = this;
        // No allowed changes: SDL converts to whatever the hardware wants behind the scenes.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        return device != 0;
    }

    void Resume() { SDL_PauseAudioDevice(device, 0); }

    static void SDLCALL MixCallback(void* self, Uint8* stream, int length) {
        static_cast<SdlSoundDevice*>(self)->mixer.Mix(reinterpret_cast<int16_t*>(stream),
                                                static_cast<size_t>(length) / sizeof(int16_t));
    }

    // Converts a WAVE image to the output format once; later calls find it cached.
    // Null when the image cannot be read.
    const std::vector<int16_t>* Prepare(const unsigned char* wave, size_t size) {
        auto found = converted.find(wave);
        if (found != converted.end()) return found->second.empty() ? nullptr : &found->second;
        std::vector<int16_t>& pcm = converted[wave];
        Convert(wave, size, &pcm);
        return pcm.empty() ? nullptr : &pcm;
    }

    bool PlayNow(const unsigned char* wave, size_t size) override {
        const std::vector<int16_t>* pcm = Prepare(wave, size);
        if (!pcm || !DeviceAlive()) return false;
        SDL_LockAudioDevice(device);
        mixer.Start(pcm->data(), pcm->size());
        SDL_UnlockAudioDevice(device);
        return true;
    }

    bool PlayIfIdle(const unsigned char* wave, size_t size) override {
        const std::vector<int16_t>* pcm = Prepare(wave, size);
        if (!pcm || !DeviceAlive()) return false;
        SDL_LockAudioDevice(device);
        const bool idle = !mixer.Busy();
        if (idle) mixer.Start(pcm->data(), pcm->size());
        SDL_UnlockAudioDevice(device);
        return idle;
    }

private:
    static void Convert(const unsigned char* wave, size_t size, std::vector<int16_t>* out) {
        out->clear();
        if (!wave || size == 0 || size > 0x7FFFFFFF) return;
        SDL_RWops* source = SDL_RWFromConstMem(wave, static_cast<int>(size));
        if (!source) return;
        SDL_AudioSpec spec{};
        Uint8* samples = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV_RW(source, 1, &spec, &samples, &length)) return;

        SDL_AudioCVT cvt{};
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, kOutputRate) >= 0 &&
            length > 0) {
            ConversionRoom work(static_cast<size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
            if (work.bytes) {
                std::memcpy(work.bytes, samples, length);
                cvt.buf = work.bytes;
                cvt.len = static_cast<int>(length);
                if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
                    out->resize(bytes / sizeof(int16_t));
                    std::memcpy(out->data(), work.bytes, out->size() * sizeof(int16_t));
                }
            }
        }
        SDL_FreeWAV(samples);
    }

    bool DeviceAlive() const { return SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING; }

    SDL_AudioDeviceID device = 0;  // the open output; 0 = none
    bool ownsSubsystem;            // we initialised SDL audio and shut it down with the device
    std::unordered_map<const unsigned char*, std::vector<int16_t>> converted;  // per WAVE image; empty = unreadable

    VoiceMixer mixer;  // playback state, shared with the audio thread under SDL_LockAudioDevice
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSdlSoundDevice() {
    bool ownsSubsystem = false;
    QuietAlsa();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ReportSilent(SDL_GetError());
            return nullptr;
        }
        ownsSubsystem = true;
    }
    auto sound = std::make_unique<SdlSoundDevice>(ownsSubsystem);
    if (!sound->Open()) {
        ReportSilent(SDL_GetError());
        return nullptr;
    }
    // Convert the whole bank now, before the first tick. Later plays find the converted
    // samples by the image's address and never read the image again: its pages go back.
    for (int i = 0; i < kSoundCount; ++i) {
        ResourceData wave{};
        if (!FindResourceData("WAVE", SoundResourceName(i), &wave)) continue;
        sound->Prepare(wave.data, wave.size);
        ReleaseResourcePages(wave.data, wave.size);
    }
    sound->Resume();
    return sound;
}
