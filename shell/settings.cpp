#include "shell/settings.h"

#include "shell/settings_store.h"

const char* const kSettingNames[7] = {"Number of People", "Armageddon time", "Darken amount", "Footprint amount",
                                      "Sound Effects",    "Blacken Screen",  "Show Plinth"};
const Settings kDefaultSettings{};

namespace {
int32_t* Field(Settings* s, int i) {
    int32_t* fields[7] = {&s->numberOfPeople, &s->armageddonTime, &s->darkenAmount, &s->footprintAmount,
                          &s->soundEffects,   &s->blackenScreen,  &s->showPlinth};
    return fields[i];
}
}  // namespace

void LoadSettings(Settings* settings) {
    SettingsKey key;
    key.Open(true);
    Settings defaults = kDefaultSettings;
    for (int i = 0; i < 7; ++i) {
        if (!key.QueryValue(kSettingNames[i], Field(settings, i))) {
            *Field(settings, i) = *Field(&defaults, i);
            key.SetValue(kSettingNames[i], *Field(settings, i));
        }
    }
    key.Close();
}

bool SaveSettings(const Settings* settings, std::string* reason) {
    SettingsKey key;
    if (!key.Open(false)) {
        if (reason) *reason = WhySettingsFileCannotBeOpened(SettingsFilePath());
        return false;
    }
    Settings copy = *settings;
    for (int i = 0; i < 7; ++i) key.SetValue(kSettingNames[i], *Field(&copy, i));
    return key.Close(reason);
}

void ApplyPreviewOverrides(Settings* s) {
    s->blackenScreen = 1;
    s->soundEffects = 0;
    s->numberOfPeople = 10;
    s->darkenAmount = 0;
    s->footprintAmount = 0;
}

void ApplyIndexedColourOverrides(Settings* s) {
    s->blackenScreen = 1;
    s->darkenAmount = 0;
    s->footprintAmount = 0;
}
