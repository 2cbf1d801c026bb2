#include "shell/settings.h"

#include "shell/settings_store.h"

Settings DefaultSettingsFromTable() {
    Settings s;
    for (const SettingRow& row : kSettingTable) s.*row.member = row.defaultValue;
    return s;
}

const Settings kDefaultSettings = DefaultSettingsFromTable();

void LoadSettings(Settings* settings) {
    SettingsKey key;
    key.Open(true);
    for (const SettingRow& row : kSettingTable) {
        if (!key.QueryValue(row.iniKey, &(settings->*row.member))) {
            settings->*row.member = row.defaultValue;
            key.SetValue(row.iniKey, row.defaultValue);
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
    for (const SettingRow& row : kSettingTable) key.SetValue(row.iniKey, settings->*row.member);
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
