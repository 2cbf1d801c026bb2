#include "shell/settings_store.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
const char kGroup[] = "Vandrel Screensaver";
std::string gOverride;

// The lines of a settings file that GKeyFile can take: blank lines, comments, group
// headers, and key=value pairs inside a group. Everything else is dropped.
std::string ParsableLines(const char* text, size_t length) {
    // Group and key names may not hold brackets (or, for groups, control characters).
    auto plainName = [](const std::string& name, bool group) {
        if (name.empty()) return false;
        for (unsigned char c : name)
            if (c == '[' || c == ']' || (group && (c < 0x20 || c == 0x7f))) return false;
        return true;
    };
    std::string kept;
    bool inGroup = false;
    size_t start = 0;
    while (start < length) {
        size_t end = start;
        while (end < length && text[end] != '\n') ++end;
        const std::string line(text + start, end - start);
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t\r");
        bool keep = first == std::string::npos || line[first] == '#';
        if (!keep && line[first] == '[') {
            // A broken header drops its keys too, rather than adding them to the group above.
            const size_t last = line.find_last_not_of(" \t\r");
            keep = line[last] == ']' && plainName(line.substr(first + 1, last - first - 1), true);
            inGroup = keep;
        } else if (!keep) {
            const size_t equals = line.find('=');
            if (inGroup && equals != std::string::npos && equals > first) {
                const size_t keyEnd = line.find_last_not_of(" \t", equals - 1);
                keep = keyEnd != std::string::npos && keyEnd >= first &&
                       plainName(line.substr(first, keyEnd - first + 1), false);
            }
        }
        if (keep) kept += line + '\n';
    }
    return kept;
}
}  // namespace

void SetSettingsFileOverride(const std::string& path) { gOverride = path; }

std::string SettingsFilePath() {
    if (!gOverride.empty()) return gOverride;
    gchar* p = g_build_filename(g_get_user_config_dir(), "vandrel", "settings.ini", nullptr);
    std::string result = p;
    g_free(p);
    return result;
}

SettingsKey::SettingsKey() : keyFile(nullptr), open(false), dirty(false) {}

SettingsKey::~SettingsKey() {
    if (open) Close();
}

bool SettingsKey::Open(bool create) {
    path = SettingsFilePath();
    const bool exists = g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR);
    if (!exists) {
        if (!create) return false;
        gchar* dir = g_path_get_dirname(path.c_str());
        const int made = g_mkdir_with_parents(dir, 0700);
        g_free(dir);
        if (made != 0) return false;
        // Creating the key makes the file, so the saver's first run leaves it behind.
        GError* error = nullptr;
        if (!g_file_set_contents(path.c_str(), "", 0, &error)) {
            g_clear_error(&error);
            return false;
        }
    }
    gchar* text = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &text, &length, nullptr)) return false; // a file we cannot read
    keyFile = g_key_file_new();
    if (!g_key_file_load_from_data(keyFile, text, length, G_KEY_FILE_KEEP_COMMENTS, nullptr)) {
        // GKeyFile gives up at the first bad line, which would lose every value after it.
        // Read the file again without the lines that are neither groups, comments nor
        // key=value pairs; if even that fails, it holds no values.
        const std::string kept = ParsableLines(text, length);
        g_key_file_free(keyFile);
        keyFile = g_key_file_new();
        if (!g_key_file_load_from_data(keyFile, kept.data(), kept.size(), G_KEY_FILE_KEEP_COMMENTS, nullptr)) {
            g_key_file_free(keyFile);
            keyFile = g_key_file_new();
        }
    }
    g_free(text);
    open = true;
    dirty = false;
    return true;
}

bool SettingsKey::QueryValue(const char* name, int32_t* value) const {
    if (!open) return false;
    gchar* text = g_key_file_get_value(keyFile, kGroup, name, nullptr);
    if (!text) return false;
    const char* start = text;
    while (*start == ' ' || *start == '\t') ++start;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(start, &end, 10);
    bool ok = end != start && errno == 0 && v >= INT32_MIN && v <= INT32_MAX;
    if (ok) {
        while (*end == ' ' || *end == '\t') ++end;
        ok = *end == '\0';
    }
    g_free(text);
    if (ok) *value = static_cast<int32_t>(v);
    return ok;
}

void SettingsKey::SetValue(const char* name, int32_t value) {
    if (!open) return;
    g_key_file_set_int64(keyFile, kGroup, name, value);
    dirty = true;
}

bool SettingsKey::Close() {
    if (!open) return true;
    bool ok = true;
    if (dirty) {
        // g_key_file_save_to_file writes a temporary file and renames it over the old one.
        GError* error = nullptr;
        ok = g_key_file_save_to_file(keyFile, path.c_str(), &error);
        g_clear_error(&error);
    }
    g_key_file_free(keyFile);
    keyFile = nullptr;
    open = false;
    dirty = false;
    return ok;
}
