#include "shell/settings_store.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "shell/output_file.h"

namespace {
const char kGroup[] = "Vandrel Screensaver";
GKeyFile* Keys(void* store) { return static_cast<GKeyFile*>(store); }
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
// Settings files are small; reading stops here, so a device that never ends (a
// --settings /dev/zero) cannot take all memory.
constexpr size_t kMaxSettingsBytes = 1 << 20;

// Reads the file at path, at most kMaxSettingsBytes of it; whole is false when there was
// more. A pipe with nobody writing to it reads as empty rather than waiting forever.
bool ReadSettingsText(const std::string& path, std::string* text, bool* whole) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);  // reads wait for a writer's data
    text->clear();
    *whole = true;
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0) break;
        if (text->size() + static_cast<size_t>(n) > kMaxSettingsBytes) {
            text->append(buffer, kMaxSettingsBytes - text->size());
            *whole = false;
            break;
        }
        text->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

// The text GKeyFile is given: without a leading UTF-8 byte-order mark (some editors
// write one), and without any line holding a NUL byte, which would cut a key or a value
// short; such a line's value is not read at all, rather than read as its first part.
std::string ReadableText(const std::string& text) {
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (text.find('\0', start) == std::string::npos) return text.substr(start);
    std::string kept;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.find('\0', start) >= end) kept.append(text, start, end - start).append("\n");
        start = end + 1;
    }
    return kept;
}

// Says once per run and file that the settings are used but not stored, and why.
void TellNotStored(const std::string& path, const std::string& reason) {
    static std::set<std::string> told;
    if (!told.insert(path).second) return;
    std::fprintf(stderr, "vandrel: the settings are used but not saved to '%s': %s\n", path.c_str(), reason.c_str());
}
}  // namespace

void SetSettingsFileOverride(const std::string& path) { gOverride = path; }

std::string WhySettingsFileCannotBeOpened(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        if (access(path.c_str(), R_OK) != 0) return std::string("it cannot be read: ") + std::strerror(errno);
        return "it cannot be read";
    }
    const int missing = errno;
    if (lstat(path.c_str(), &st) == 0) return "it is a link to nothing";
    if (missing != ENOENT && missing != ENOTDIR) return std::strerror(missing);
    // Missing: the nearest folder above it that exists says why it could not be made.
    gchar* dir = g_path_get_dirname(path.c_str());
    std::string folder = dir;
    g_free(dir);
    while (stat(folder.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR) && folder != "/" && folder != ".") {
        gchar* up = g_path_get_dirname(folder.c_str());
        folder = up;
        g_free(up);
    }
    if (stat(folder.c_str(), &st) != 0) return "'" + folder + "': " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "'" + folder + "' is a file, not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0) return "the folder '" + folder + "' is not writable";
    return "the file does not exist and cannot be made in '" + folder + "'";
}

std::string SettingsFilePath() {
    if (!gOverride.empty()) return gOverride;
    gchar* p = g_build_filename(g_get_user_config_dir(), "vandrel", "settings.ini", nullptr);
    std::string result = p;
    g_free(p);
    return result;
}

SettingsKey::SettingsKey() : store(nullptr), open(false), dirty(false), writable(true) {}

SettingsKey::~SettingsKey() {
    if (open) Close();
}

bool SettingsKey::Open(bool create) {
    path = SettingsFilePath();
    writable = true;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        struct stat link;
        if (lstat(path.c_str(), &link) == 0) {
            // A link to nothing: no values, and nothing is made where it points.
            if (!create) return false;
            store = g_key_file_new();
            open = true;
            dirty = false;
            return true;
        }
        if (!create) return false;
        gchar* dir = g_path_get_dirname(path.c_str());
        const int made = g_mkdir_with_parents(dir, 0700);
        g_free(dir);
        if (made != 0) return false;
        // Creating the key makes the file, so the saver's first run leaves it behind.
        OutputTarget target;
        std::string reason;
        if (!FindOutputTarget(path, true, &target, &reason) || !WriteWholeFile(target, "", 0, &reason)) return false;
    } else if (S_ISDIR(st.st_mode)) {
        return false;
    }
    std::string text;
    bool whole = true;
    if (!ReadSettingsText(path, &text, &whole)) return false;  // a file we cannot read
    // Writing back what was cut short would lose the rest of the file.
    if (!whole) writable = false;
    const std::string readable = ReadableText(text);
    store = g_key_file_new();
    if (!g_key_file_load_from_data(Keys(store), readable.data(), readable.size(), G_KEY_FILE_KEEP_COMMENTS, nullptr)) {
        // GKeyFile gives up at the first bad line, which would lose every value after it.
        // Read the file again without the lines that are neither groups, comments nor
        // key=value pairs; if even that fails, it holds no values.
        const std::string kept = ParsableLines(readable.data(), readable.size());
        g_key_file_free(Keys(store));
        store = g_key_file_new();
        if (!g_key_file_load_from_data(Keys(store), kept.data(), kept.size(), G_KEY_FILE_KEEP_COMMENTS, nullptr)) {
            g_key_file_free(Keys(store));
            store = g_key_file_new();
        }
    }
    open = true;
    dirty = false;
    return true;
}

bool SettingsKey::QueryValue(const char* name, int32_t* value) const {
    if (!open) return false;
    gchar* text = g_key_file_get_value(Keys(store), kGroup, name, nullptr);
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
    g_key_file_set_int64(Keys(store), kGroup, name, value);
    dirty = true;
}

bool SettingsKey::Close(std::string* why) {
    if (!open) return true;
    bool ok = true;
    if (dirty) {
        // Written whole through a temporary file beside it, through a link to its file,
        // with its permissions kept; never over a device, a pipe, a link to nothing or a
        // file the user cannot write. Then the values are used but not stored.
        OutputTarget target;
        std::string reason;
        ok = FindOutputTarget(path, true, &target, &reason);
        if (ok && !writable) {
            reason = "it is too large to be read whole";
            ok = false;
        }
        if (ok) {
            gsize length = 0;
            gchar* data = g_key_file_to_data(Keys(store), &length, nullptr);
            ok = WriteWholeFile(target, data, length, &reason);
            g_free(data);
        }
        if (!ok) TellNotStored(path, reason);
        if (!ok && why) *why = reason;
    }
    g_key_file_free(Keys(store));
    store = nullptr;
    open = false;
    dirty = false;
    return ok;
}
