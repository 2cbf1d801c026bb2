// Loading and saving the settings record, and the overrides the saver applies to its
// own copy at start.
#pragma once

#include <string>

#include "platform/settings.h"
#include "shell/setting_table.h"

// Fills the record from the settings file, creating it and writing back the default of
// every value that is missing or unreadable. Never fails visibly.
void LoadSettings(Settings* settings);

// Writes all seven values. Writes nothing when the settings file does not exist. False
// when nothing was stored; reason (when given) then says why in a few words.
bool SaveSettings(const Settings* settings, std::string* reason = nullptr);

// A preview window (client width 320 or less): few people, no darkening, no
// footprints, no sound, a black start. Never saved.
void ApplyPreviewOverrides(Settings* settings);

// An 8-bit palette display: black start, no darkening, no footprints. Never saved.
void ApplyIndexedColourOverrides(Settings* settings);

// The record at the settings table's defaults.
extern const Settings kDefaultSettings;
