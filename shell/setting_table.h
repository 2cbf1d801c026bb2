// The seven settings, once: the settings file's key, the command-line option, the
// record's field, the range the dialog and the command line allow, the default and the
// dialog's label. The settings file, the overrides, the command line, the settings
// dialog (and so its GTK scales) and XScreenSaver's panel (data/vandrel.xml, checked
// against this table by a test) all read it. In storage order.
#pragma once

#include <cstdint>

#include "platform/settings.h"

struct SettingRow {
    const char* iniKey;         // the settings file's key (the stored value's name)
    const char* option;         // the command-line option; a check box's "no-" form turns it off
    int32_t Settings::*member;  // the record's field
    int32_t minimum, maximum;   // the dialog's range (a check box: 0 to 1)
    int32_t defaultValue;       // a missing or unreadable value's
    const char* dialogLabel;    // the dialog's label, or the check box's text
    bool checkBox;              // a check box, and a pair of switches on the command line
    const char* valueName;      // --help's name of the value; null for a check box
    const char* help;           // --help: what the value is (its range is added), or what the switch does
    const char* offHelp;        // --help: what the "no-" switch does; null for a ranged value
};

inline constexpr int kSettingCount = 7;

inline constexpr SettingRow kSettingTable[kSettingCount] = {
    {"Number of People", "people", &Settings::numberOfPeople, 100, 200, 150, "Number of people", false, "N",
     "number of people", nullptr},
    {"Armageddon time", "armageddon-time", &Settings::armageddonTime, 120, 600, 120, "Armageddon time", false,
     "SECONDS", "seconds between Armageddons", nullptr},
    {"Darken amount", "darkening", &Settings::darkenAmount, 0, 50, 20, "Screen darkening", false, "N",
     "how fast the picture darkens", nullptr},
    {"Footprint amount", "footprints", &Settings::footprintAmount, 0, 100, 100, "Footprint darkness", false, "N",
     "darkness of footprints (0: none)", nullptr},
    {"Sound Effects", "sound", &Settings::soundEffects, 0, 1, 1, "Sound effects", true, nullptr,
     "play sound effects", "no sound"},
    {"Blacken Screen", "blacken", &Settings::blackenScreen, 0, 1, 0, "Blacken Screen", true, nullptr,
     "start from a black screen", "start from the desktop picture"},
    {"Show Plinth", "darken-to-picture", &Settings::showPlinth, 0, 1, 1, "Darken to Picture", true, nullptr,
     "darken toward the tiled picture", "darken toward black"},
};

// Storage-order indexes of the settings, into kSettingTable and SettingOverrides.
enum SettingIndex {
    kSettingPeople = 0,
    kSettingArmageddonTime = 1,
    kSettingDarken = 2,
    kSettingFootprints = 3,
    kSettingSound = 4,
    kSettingBlacken = 5,
    kSettingDarkenToPicture = 6,
};

// The record with every field at the table's default.
Settings DefaultSettingsFromTable();
