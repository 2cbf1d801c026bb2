// The settings in the registry: HKEY_CURRENT_USER\Software\Vandrel\Vandrel Screensaver
// (here a key of the test's own below Software\Vandrel\Tests), seven REG_DWORD values.
#include <windows.h>

#include <gtest/gtest.h>

#include "shell/settings.h"
#include "shell/settings_store.h"
#include "temp_folder.h"

namespace {
const char* const kNames[7] = {"Number of People", "Armageddon time", "Darken amount", "Footprint amount",
                               "Sound Effects",    "Blacken Screen",  "Show Plinth"};

// The value's type and 4-byte contents, or type 0 when it is missing.
struct Stored {
    DWORD type = 0, size = 0, value = 0;
};
Stored Read(const std::string& key, const char* name) {
    Stored s;
    s.size = sizeof s.value;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY, &s.type, &s.value, &s.size) != ERROR_SUCCESS)
        s = {};
    return s;
}
bool KeyExists(const std::string& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}
}  // namespace

TEST(RegistrySettings, TheUsersOwnKeyByDefault) {
    EXPECT_EQ(SettingsFilePath(), "HKEY_CURRENT_USER\\Software\\Vandrel\\Vandrel Screensaver");
}

TEST(RegistrySettings, FirstRunCreatesTheKeyAndWritesEveryDefaultAsADword) {
    PrivateSettings settings;  // no key yet
    ASSERT_FALSE(KeyExists(settings.file));
    Settings s;
    s.numberOfPeople = -1;
    LoadSettings(&s);
    ExpectRecord(s, 150, 120, 20, 100, 1, 0, 1);
    const DWORD defaults[7] = {150, 120, 20, 100, 1, 0, 1};
    for (int i = 0; i < 7; ++i) {
        const Stored v = Read(settings.file, kNames[i]);
        EXPECT_EQ(v.type, static_cast<DWORD>(REG_DWORD)) << kNames[i];
        EXPECT_EQ(v.size, 4u) << kNames[i];
        EXPECT_EQ(v.value, defaults[i]) << kNames[i];
    }
}

TEST(RegistrySettings, StoredValuesAsTheyAreAndBadOnesReplacedByDefaults) {
    // Out-of-range numbers are used as stored; a string or an 8-byte value is not a
    // setting and takes its default, written back as a REG_DWORD.
    PrivateSettings settings("Number of People=500\nArmageddon time=-7\nDarken amount=abc\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, settings.file.c_str(), 0, KEY_WRITE, &key), ERROR_SUCCESS);
    const unsigned long long wide = 5;
    RegSetValueExA(key, "Footprint amount", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&wide), sizeof wide);
    RegCloseKey(key);
    Settings s;
    LoadSettings(&s);
    ExpectRecord(s, 500, -7, 20, 100, 1, 0, 1);
    for (const char* name : {"Darken amount", "Footprint amount"}) {
        const Stored v = Read(settings.file, name);
        EXPECT_EQ(v.type, static_cast<DWORD>(REG_DWORD)) << name;
        EXPECT_EQ(v.size, 4u) << name;
    }
    EXPECT_EQ(Read(settings.file, "Number of People").value, 500u);
}

TEST(RegistrySettings, SaveWritesAllSevenAndNothingWithoutTheKey) {
    PrivateSettings settings;
    Settings s{180, 300, 5, 40, 0, 1, 0};
    SaveSettings(&s);
    EXPECT_FALSE(KeyExists(settings.file));  // save never creates the key
    Settings loaded;
    LoadSettings(&loaded);  // creates it with the defaults
    SaveSettings(&s);
    Settings again;
    LoadSettings(&again);
    ExpectRecord(again, s);
    EXPECT_EQ(Read(settings.file, "Armageddon time").value, 300u);
}
