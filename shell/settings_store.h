// The settings store: the seven values live in the group
// [Vandrel Screensaver] of ${XDG_CONFIG_HOME:-$HOME/.config}/vandrel/settings.ini,
// read and written with GLib's key files. Values are decimal signed 32-bit integers.
// On Windows (shell/win32/settings_store.cpp) they are REG_DWORD values of the key
// HKEY_CURRENT_USER\Software\Vandrel\Vandrel Screensaver.
#pragma once

#include <cstdint>
#include <string>

// Uses this file instead of the per-user one (the --settings option); on Windows a key
// path under HKEY_CURRENT_USER. Empty = default.
void SetSettingsFileOverride(const std::string& path);
std::string SettingsFilePath();

// Why the settings file at path cannot be opened for saving (it is missing and its folder
// cannot hold it, it is a folder, a link to nothing, ...): one short reason.
std::string WhySettingsFileCannotBeOpened(const std::string& path);

class SettingsKey {
public:
    SettingsKey();
    ~SettingsKey();
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    // Opens the key. With create, a missing folder or file is made (an empty file);
    // without it, a missing file means the key does not exist. Returns false on failure.
    bool Open(bool create);
    bool IsOpen() const { return open; }

    // False when the value is missing or is not a decimal 32-bit integer.
    bool QueryValue(const char* name, int32_t* value) const;
    // Sets the value; the file is written when the key is closed.
    void SetValue(const char* name, int32_t value);

    // Writes pending values (atomically: a temporary file, then a rename, through a link
    // to its file, keeping its permissions) and closes. Returns false when the write
    // failed or was refused (not a regular file, read-only), which is said once per run;
    // reason (when given) then says why.
    bool Close(std::string* reason = nullptr);

private:
    void* store;                // while open: GLib's key file of the contents, or the registry key
    std::string path;           // the settings file
    bool open;                  // Open succeeded and Close has not run
    bool dirty;                 // values were set since opening
    bool writable;              // false when the file was too large to read whole
};
