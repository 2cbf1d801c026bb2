// The settings store on Windows: REG_DWORD values of a key under HKEY_CURRENT_USER
// (Software\Vandrel\Vandrel Screensaver), which every user may write; the machine-wide
// key would need an administrator, and without one Windows would refuse or redirect the
// writes.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "shell/settings_store.h"

namespace {
const char kKeyPath[] = "Software\\Vandrel\\Vandrel Screensaver";
std::string gOverride;

HKEY Key(void* store) { return static_cast<HKEY>(store); }

// The system's words for a registry error.
std::string ErrorText(LONG error) {
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
    std::string words(text, n);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) words.pop_back();
    return words.empty() ? "error " + std::to_string(error) : words;
}

// Says once per run that the settings are used but not stored, and why.
void TellNotStored(const std::string& path, LONG error) {
    static std::set<std::string> told;
    if (!told.insert(path).second) return;
    std::fprintf(stderr, "vandrel: the settings are used but not saved to '%s': %s\n", path.c_str(),
                 ErrorText(error).c_str());
}
LONG gLastError = ERROR_SUCCESS;  // why the last write was refused
}  // namespace

void SetSettingsFileOverride(const std::string& path) { gOverride = path; }

std::string SettingsFilePath() { return "HKEY_CURRENT_USER\\" + (gOverride.empty() ? kKeyPath : gOverride); }

std::string WhySettingsFileCannotBeOpened(const std::string&) {
    HKEY key = nullptr;
    const std::string path = gOverride.empty() ? kKeyPath : gOverride;
    const LONG result = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, &key);
    if (result == ERROR_SUCCESS) {
        RegCloseKey(key);
        return "the key could not be opened";
    }
    return result == ERROR_FILE_NOT_FOUND ? "the key does not exist" : ErrorText(result);
}

SettingsKey::SettingsKey() : store(nullptr), open(false), dirty(false), writable(true) {}

SettingsKey::~SettingsKey() {
    if (open) Close();
}

bool SettingsKey::Open(bool create) {
    path = gOverride.empty() ? kKeyPath : gOverride;
    writable = true;
    HKEY key = nullptr;
    // Creating makes every missing level of the path; without it a missing key stays missing.
    LONG result = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                         : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    if (result != ERROR_SUCCESS && !create) return false;
    if (result != ERROR_SUCCESS) {
        // A key the user may read but not write: its values are used, defaults are not stored.
        result = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
        if (result != ERROR_SUCCESS) return false;
        writable = false;
    }
    store = key;
    open = true;
    dirty = false;
    return true;
}

bool SettingsKey::QueryValue(const char* name, int32_t* value) const {
    if (!open) return false;
    DWORD type = 0, data = 0, size = sizeof data;
    const LONG result = RegQueryValueExA(Key(store), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    // Only a 4-byte number counts; a value of another size or a string takes its default.
    if (result != ERROR_SUCCESS || size != sizeof data || type != REG_DWORD) return false;
    *value = static_cast<int32_t>(data);
    return true;
}

void SettingsKey::SetValue(const char* name, int32_t value) {
    if (!open) return;
    if (!writable) {
        gLastError = ERROR_ACCESS_DENIED;
        TellNotStored(SettingsFilePath(), gLastError);
        return;
    }
    const DWORD data = static_cast<DWORD>(value);
    const LONG result =
        RegSetValueExA(Key(store), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    if (result != ERROR_SUCCESS) {
        gLastError = result;
        TellNotStored(SettingsFilePath(), result);
        writable = false;
    }
    dirty = true;
}

bool SettingsKey::Close(std::string* reason) {
    if (!open) return true;
    const bool ok = writable || !dirty;
    if (!ok && reason) *reason = ErrorText(gLastError);
    RegCloseKey(Key(store));
    store = nullptr;
    open = false;
    dirty = false;
    return ok;
}
