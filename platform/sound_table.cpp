/*
 * Answers name and priority lookups from one constant table indexed by sound number.
 */
#include "platform/sound_table.h"

namespace {

struct SoundEntry {
    const char* name;  // WAVE resource name
    int priority;      // cut-in priority
};

// Rows must stay in SoundName order, since the number is the index: kSoundAttack99 is 6 and finds
// WAV_ATTACK99 with priority 12.
constexpr SoundEntry kSounds[kSoundCount] = {
    {"WAV_ATTACK1A", 8},   {"WAV_ATTACK1B", 8},   {"WAV_ATTACK1C", 9},      {"WAV_ATTACK3A", 9}, {"WAV_ATTACK3B", 9},
    {"WAV_ATTACK3C", 9},   {"WAV_ATTACK99", 12},  {"WAV_CONVERT_SPELL", 7}, {"WAV_CONVERT", 7},  {"WAV_CONVERT2", 7},
    {"WAV_FIRECAST", 8},   {"WAV_PUNCH1", 9},     {"WAV_PUNCH2", 9},        {"WAV_PUNCH3", 9},   {"WAV_PUNCH4", 9},
    {"WAV_PUNCH5", 9},     {"WAV_PUNCH6", 9},     {"WAV_PUNCH7", 9},        {"WAV_PUNCH8", 9},   {"WAV_SWORDS1", 9},
    {"WAV_SWORDS2", 9},    {"WAV_SWORDS3", 9},    {"WAV_SWORDS4", 9},       {"WAV_SWORDS5", 9},  {"WAV_WARLOOP", 0},
    {"WAV_SITESPELL", 11}, {"WAV_LIGHTNING", 10}, {"WAV_SWIRL", 11},
};

}  // namespace

const char* SoundResourceName(int index) {
    // Rejects negative numbers and kSoundCount itself, so the index below stays within the 28
    // rows.
    if (index < 0 || index >= kSoundCount) return nullptr;
    return kSounds[index].name;
}

int SoundPriority(int index) {
    if (index < 0 || index >= kSoundCount) return 0;
    return kSounds[index].priority;
}
