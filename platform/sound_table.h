// The sound table: the name of every sound the scene plays, the WAVE resource behind
// it and the priority that decides whether it cuts off the sound playing. The sound
// bank plays them; a sound device may prepare the same resources ahead of time.
#pragma once

// Sound numbers 0-27, in the order of the table.
enum SoundName {
    kSoundAttack1A = 0,  // the fighters' battle cries 0-3 ...
    kSoundAttack1B = 1,
    kSoundAttack1C = 2,
    kSoundAttack3A = 3,  // ... and the raid war cries 3-5
    kSoundAttack3B = 4,
    kSoundAttack3C = 5,
    kSoundAttack99 = 6,  // the great war cry: a full raid, the battle starting
    kSoundConvertSpell = 7,
    kSoundConvert = 8,  // a person joins a tribe
    kSoundConvert2 = 9,
    kSoundFireCast = 10,  // a fireball leaves the hand
    kSoundPunch1 = 11,    // the blows 11-24 (punches, then swords) ...
    kSoundPunch2 = 12,
    kSoundPunch3 = 13,
    kSoundPunch4 = 14,
    kSoundPunch5 = 15,
    kSoundPunch6 = 16,
    kSoundPunch7 = 17,
    kSoundPunch8 = 18,
    kSoundSwords1 = 19,
    kSoundSwords2 = 20,
    kSoundSwords3 = 21,
    kSoundSwords4 = 22,
    kSoundSwords5 = 23,
    kSoundWarLoop = 24,    // ... the last of them being the battle's loop
    kSoundSiteSpell = 25,  // people whisked to their line-up, the finale's start
    kSoundLightning = 26,
    kSoundSwirl = 27,  // a Shaman vanishes
};
constexpr int kSoundCount = 28;

// The fighters' battle cries: kSoundAttack1A and the three after it.
constexpr int kBattleCryCount = 4;
// The raid war cries: kSoundAttack3A and the two after it.
constexpr int kWarCryCount = 3;
// The blows: kSoundPunch1 and the 13 after it.
constexpr int kBlowSoundCount = 14;

// Resource name of sound `index` (0-27), or null outside that range.
const char* SoundResourceName(int index);

// Cut-in priority of sound `index` (0-27), or 0 outside that range.
int SoundPriority(int index);
