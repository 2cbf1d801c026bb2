// Private settings for the tests: a settings file in the test's own folder.
#include <fstream>

#include "shell/settings_store.h"
#include "temp_folder.h"

std::string UsePrivateSettings(const TempFolder& folder, const char* lines) {
    const std::string file = folder.At("settings.ini");
    if (lines) std::ofstream(file) << "[Vandrel Screensaver]\n" << lines;
    SetSettingsFileOverride(file);
    return file;
}

void DropPrivateSettings(const TempFolder&) { SetSettingsFileOverride(""); }
