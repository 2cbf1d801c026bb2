#include "frontend/core/xscreensaver_prefs.h"

#include "frontend/core/picture_header.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "frontend/core/file_flags.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// XScreenSaver's files are a few kilobytes; this leaves a wide margin.
constexpr size_t kMaxResourceFileBytes = 1 << 20;

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Xt's boolean spellings.
bool ParseBoolean(const std::string& value, bool* out) {
    const std::string v = Lower(value);
    if (v == "true" || v == "on" || v == "yes" || v == "1") {
        *out = true;
        return true;
    }
    if (v == "false" || v == "off" || v == "no" || v == "0") {
        *out = false;
        return true;
    }
    return false;
}

// A resource file is read only when it is a regular file of a sane size: a link to a
// device that never ends, a pipe nobody writes to or a huge file must not hold up or
// exhaust the saver before its window exists. Opened without waiting (a FIFO's open
// would block until a writer came). False with a reason when the file is there but
// refused; missing is true (and reason empty) when there is no such file.
bool ReadResourceFile(const std::string& path, std::string* text, bool* missing, std::string* reason) {
    *missing = false;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *missing = errno == ENOENT || errno == ENOTDIR;
        *reason = std::strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (!ok) *reason = std::strerror(errno);
    if (ok && !S_ISREG(st.st_mode)) {
        *reason = "it is not a regular file";
        ok = false;
    }
    if (ok && st.st_size > static_cast<off_t>(kMaxResourceFileBytes)) {
        *reason = "it is larger than 1 MiB";
        ok = false;
    }
    text->clear();
    char buffer[16384];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) *reason = std::strerror(errno);
            ok = n == 0;
            break;
        }
        if (text->size() + static_cast<size_t>(n) > kMaxResourceFileBytes) {
            *reason = "it is larger than 1 MiB";  // it grew while being read
            ok = false;
            break;
        }
        text->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return ok;
}

}  // namespace

ImagePreferencesFound ReadImagePreferences(const std::string& text, const std::string& home, ImagePreferences* prefs) {
    ImagePreferencesFound found;
    // Join continued lines first, so a long programs: list cannot be read as names.
    std::string joined;
    joined.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        joined += text[i];
    }
    std::istringstream lines(joined);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '!' || t[0] == '#') continue;
        const size_t colon = t.find(':');
        if (colon == std::string::npos) continue;
        std::string name = Trim(t.substr(0, colon));
        const size_t cut = name.find_last_of("*.");
        if (cut != std::string::npos) name = name.substr(cut + 1);
        const std::string value = Trim(t.substr(colon + 1));
        bool b = false;
        if (name == "grabDesktopImages" && ParseBoolean(value, &b)) {
            prefs->grabDesktopImages = b;
            found.grab = true;
        } else if (name == "chooseRandomImages" && ParseBoolean(value, &b)) {
            prefs->chooseRandomImages = b;
            found.random = true;
        } else if (name == "imageDirectory") {
            std::string dir = value;
            if (!dir.empty() && dir[0] == '~' && (dir.size() == 1 || dir[1] == '/')) dir = home + dir.substr(1);
            prefs->imageDirectory = dir;
            found.directory = true;
        }
    }
    return found;
}

ImagePreferences LoadImagePreferences(const std::string& home, const std::vector<std::string>& appDefaults,
                                      std::string* warning) {
    ImagePreferences user, fallback;
    ImagePreferencesFound found;
    std::string text, reason;
    bool missing = false;
    if (!home.empty()) {
        const std::string own = home + "/.xscreensaver";
        if (ReadResourceFile(own, &text, &missing, &reason)) {
            found = ReadImagePreferences(text, home, &user);
        } else if (!missing && warning) {
            *warning = "vandrel: ignoring " + QuotedForMessage(own) + ": " + reason + "; using the defaults";
        }
    }
    for (const std::string& path : appDefaults) {
        if (!ReadResourceFile(path, &text, &missing, &reason)) continue;
        ReadImagePreferences(text, home, &fallback);
        break;
    }
    ImagePreferences prefs;
    prefs.grabDesktopImages = found.grab ? user.grabDesktopImages : fallback.grabDesktopImages;
    prefs.chooseRandomImages = found.random ? user.chooseRandomImages : fallback.chooseRandomImages;
    prefs.imageDirectory = found.directory ? user.imageDirectory : fallback.imageDirectory;
    return prefs;
}

std::string QuotedForMessage(const std::string& text) {
    constexpr size_t kMaxQuoted = 200;
    std::string quoted = "'";
    for (size_t i = 0; i < text.size() && i < kMaxQuoted; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        quoted += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    quoted += text.size() > kMaxQuoted ? "'..." : "'";
    return quoted;
}

std::vector<std::string> XScreenSaverAppDefaults() {
    return {"/etc/X11/app-defaults/XScreenSaver", "/usr/share/X11/app-defaults/XScreenSaver",
            "/usr/local/share/X11/app-defaults/XScreenSaver"};
}

std::vector<std::string> PicturesIn(const std::string& folder, size_t limit) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    if (folder.empty()) return found;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end && found.size() < limit; it.increment(ec)) {
        if (it.depth() > 4) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code fileError;
        if (it->is_regular_file(fileError) && PictureFormatOfName(it->path().filename().string()) != PictureFormat::Unknown) found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}
