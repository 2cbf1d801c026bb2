// Test helpers around files: a folder of the test's own (removed with everything in it,
// read-only entries and subfolders too), a private settings file, and a check of all
// seven values of a settings record.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

// A folder of the test's own under the temporary directory.
struct TempFolder {
    std::string path;  // the folder, made afresh by the constructor

    TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
            const fs::path folder = base / ("vandrel-test-" + std::to_string(random()));
            if (fs::create_directory(folder, ec)) path = folder.generic_string();
        }
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Entries made read-only by a test must be writable again before they can go.
        for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string At(const std::string& name) const { return path + "/" + name; }
    bool Has(const std::string& name) const {
        std::error_code ec;
        return std::filesystem::exists(At(name), ec);
    }
    // Writes the bytes to name (folders in the name are made first) and returns the file's path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string file = At(name);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // The names of the entries directly in the folder.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path, ec)) names.push_back(e.path().filename().string());
        return names;
    }
    int Count() const { return static_cast<int>(Names().size()); }
};

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "shell/settings_store.h"

// Points the settings store at settings of the test's own: a settings file in the folder
// (on Windows a registry key named after it) holding the lines, given as they would
// follow the group header; null lines leave them missing. Returns the file's path.
std::string UsePrivateSettings(const TempFolder& folder, const char* lines);
// Points the store back at the user's settings and removes what UsePrivateSettings made.
void DropPrivateSettings(const TempFolder& folder);

// A settings file of the test's own, which the settings store reads and writes while this lives.
struct PrivateSettings {
    TempFolder folder;  // holds the file
    std::string file;   // the settings file's path

    explicit PrivateSettings(const char* lines = nullptr) : file(UsePrivateSettings(folder, lines)) {}
    ~PrivateSettings() { DropPrivateSettings(folder); }
    PrivateSettings(const PrivateSettings&) = delete;
    PrivateSettings& operator=(const PrivateSettings&) = delete;

    // The file's whole text, empty when it is missing.
    std::string Text() const {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Checks all seven values of a settings record, naming the one that differs.
inline void ExpectRecord(const Settings& s, int people, int armageddon, int darken, int footprints, int sound,
                         int blacken, int plinth) {
    EXPECT_EQ(s.numberOfPeople, people);
    EXPECT_EQ(s.armageddonTime, armageddon);
    EXPECT_EQ(s.darkenAmount, darken);
    EXPECT_EQ(s.footprintAmount, footprints);
    EXPECT_EQ(s.soundEffects, sound);
    EXPECT_EQ(s.blackenScreen, blacken);
    EXPECT_EQ(s.showPlinth, plinth);
}
inline void ExpectRecord(const Settings& s, const Settings& e) {
    ExpectRecord(s, e.numberOfPeople, e.armageddonTime, e.darkenAmount, e.footprintAmount, e.soundEffects,
                 e.blackenScreen, e.showPlinth);
}
