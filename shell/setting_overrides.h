// Settings given on the command line for one run: they replace the stored values after
// loading and are never written back.
#pragma once

#include <cstdint>

#include "platform/settings.h"
#include "shell/setting_table.h"

struct SettingOverrides {
    // The record's fields in storage order, as the overrides index them.
    static constexpr int kCount = kSettingCount;

    bool given[kCount] = {};     // which settings this run replaces
    int32_t value[kCount] = {};  // their values for this run

    void Set(int index, int32_t v) {
        given[index] = true;
        value[index] = v;
    }

    void ApplyTo(Settings* s) const {
        for (int i = 0; i < kCount; ++i)
            if (given[i]) s->*kSettingTable[i].member = value[i];
    }
};
