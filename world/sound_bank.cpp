#include "world/world.h"

// Placeholder until the sound bank lands: silent.
void CWorld::LoadSounds(const void*) {}
void CWorld::PlaySoundEffect(int) {}
void CWorld::ReleaseSounds() {
    for (const void*& h : soundHandles) h = nullptr;
}
