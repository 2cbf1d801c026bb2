// Private settings for the tests on Windows: a registry key of the test's own under
// HKEY_CURRENT_USER\Software\Vandrel\Tests, named after the test's folder, holding the
// lines' values as REG_DWORDs (a value that is not a number is stored as a string, which
// the store does not take as a number either).
#include <windows.h>

#include <cstdlib>
#include <sstream>

#include "shell/settings_store.h"
#include "temp_folder.h"

namespace {
std::string KeyFor(const TempFolder& folder) {
    const size_t slash = folder.path.find_last_of("/\\");
    return "Software\\Vandrel\\Tests\\" + folder.path.substr(slash == std::string::npos ? 0 : slash + 1);
}
}  // namespace

std::string UsePrivateSettings(const TempFolder& folder, const char* lines) {
    const std::string path = KeyFor(folder);
    if (lines) {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line)) {
            const size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            const std::string name = line.substr(0, equals), text = line.substr(equals + 1);
            char* end = nullptr;
            const long long value = std::strtoll(text.c_str(), &end, 10);
            if (end != text.c_str() && *end == '\0') {
                const DWORD data = static_cast<DWORD>(value);
                RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
            } else {
                RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>(text.size() + 1));
            }
        }
        RegCloseKey(key);
    }
    SetSettingsFileOverride(path);
    return path;
}

void DropPrivateSettings(const TempFolder& folder) {
    SetSettingsFileOverride("");
    RegDeleteTreeA(HKEY_CURRENT_USER, KeyFor(folder).c_str());
}
