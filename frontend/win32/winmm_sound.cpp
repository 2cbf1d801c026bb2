#include "frontend/win32/winmm_sound.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

WinmmSoundDevice::~WinmmSoundDevice() { sndPlaySoundA(nullptr, 0); }

bool WinmmSoundDevice::PlayNow(const unsigned char* wave, size_t) {
    return sndPlaySoundA(reinterpret_cast<LPCSTR>(wave), SND_ASYNC | SND_NODEFAULT | SND_MEMORY) != FALSE;
}

// With SND_NOSTOP the call starts nothing while a sound plays, and says so.
bool WinmmSoundDevice::PlayIfIdle(const unsigned char* wave, size_t) {
    return sndPlaySoundA(reinterpret_cast<LPCSTR>(wave), SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOSTOP) != FALSE;
}
