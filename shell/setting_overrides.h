// Settings given on the command line for one run: they replace the stored values after
// loading and are never written back.
#pragma once

#include <cstdint>

#include "platform/settings.h"

struct SettingOverrides {
    // The record's fields in storage order, as the overrides index them.
    static constexpr int kCount = 7;

    bool given[kCount] = {};     // which settings this run replaces
    int32_t value[kCount] = {};  // their values for this run

    void Set(int index, int32_t v) {
        given[index] = true;
        value[index] = v;
    }

    void ApplyTo(Settings* s) const {
        int32_t Settings::*const fields[kCount] = {
            &Settings::numberOfPeople, &Settings::armageddonTime, &Settings::darkenAmount, &Settings::footprintAmount,
            &Settings::soundEffects,   &Settings::blackenScreen,  &Settings::showPlinth};
        for (int i = 0; i < kCount; ++i)
            if (given[i]) s->*fields[i] = value[i];
    }
};

// Storage-order indexes of the settings, for SettingOverrides::Set.
enum SettingIndex {
    kSettingPeople = 0,
    kSettingArmageddonTime = 1,
    kSettingDarken = 2,
    kSettingFootprints = 3,
    kSettingSound = 4,
    kSettingBlacken = 5,
    kSettingDarkenToPicture = 6,
};
