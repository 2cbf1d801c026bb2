#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/settings_store.h"
#include "shell/settings.h"

namespace {
// A private folder for each test's settings file, removed afterwards.
struct TempSettings {
    std::string dir;
    std::string file;
    TempSettings() {
        gchar* d = g_dir_make_tmp("vandrel-settings-XXXXXX", nullptr);
        dir = d;
        g_free(d);
        file = dir + "/sub/settings.ini";
        SetSettingsFileOverride(file);
    }
    ~TempSettings() {
        SetSettingsFileOverride("");
        g_remove(file.c_str());
        g_rmdir((dir + "/sub").c_str());
        g_rmdir(dir.c_str());
    }
    void Write(const std::string& text) const {
        g_mkdir_with_parents((dir + "/sub").c_str(), 0700);
        std::ofstream(file) << text;
    }
    std::string Read() const {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Exists() const { return g_file_test(file.c_str(), G_FILE_TEST_EXISTS); }
};

void ExpectRecord(const Settings& s, int a, int b, int c, int d, int e, int f, int g) {
    EXPECT_EQ(s.numberOfPeople, a);
    EXPECT_EQ(s.armageddonTime, b);
    EXPECT_EQ(s.darkenAmount, c);
    EXPECT_EQ(s.footprintAmount, d);
    EXPECT_EQ(s.soundEffects, e);
    EXPECT_EQ(s.blackenScreen, f);
    EXPECT_EQ(s.showPlinth, g);
}
}  // namespace

TEST(Settings, FirstRunCreatesFileWithDefaults) {
    TempSettings t;
    Settings s;
    s.numberOfPeople = -7;
    LoadSettings(&s);
    ExpectRecord(s, 150, 120, 20, 100, 1, 0, 1);
    ASSERT_TRUE(t.Exists());
    const std::string text = t.Read();
    EXPECT_NE(text.find("[Vandrel Screensaver]"), std::string::npos);
    for (const char* line : {"Number of People=150", "Armageddon time=120", "Darken amount=20", "Footprint amount=100",
                             "Sound Effects=1", "Blacken Screen=0", "Show Plinth=1"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(Settings, StoredValuesUsedAsStoredAndBadOnesDefaulted) {
    TempSettings t;
    t.Write("[Vandrel Screensaver]\nNumber of People=500\nArmageddon time=90\nDarken amount=12345678901\n"
            "Footprint amount=abc\nSound Effects=0\nBlacken Screen=-3\n");
    Settings s;
    LoadSettings(&s);
    // 500 and 90 stay; the too-large and non-numeric values take their defaults, as
    // does the missing one, and those defaults are written back.
    ExpectRecord(s, 500, 90, 20, 100, 0, -3, 1);
    const std::string text = t.Read();
    EXPECT_NE(text.find("Darken amount=20"), std::string::npos);
    EXPECT_NE(text.find("Footprint amount=100"), std::string::npos);
    EXPECT_NE(text.find("Show Plinth=1"), std::string::npos);
    EXPECT_NE(text.find("Number of People=500"), std::string::npos);
}

TEST(Settings, SaveWritesAllSevenButNeverCreates) {
    TempSettings t;
    Settings s;
    s.numberOfPeople = 123;
    SaveSettings(&s);
    EXPECT_FALSE(t.Exists());

    Settings loaded;
    LoadSettings(&loaded);  // creates the file
    s.armageddonTime = 600;
    s.showPlinth = 0;
    SaveSettings(&s);
    Settings back;
    LoadSettings(&back);
    ExpectRecord(back, 123, 600, 20, 100, 1, 0, 0);
}

TEST(Settings, UnwritableLocationKeepsDefaults) {
    SetSettingsFileOverride("/proc/vandrel-cannot-be-here/settings.ini");
    Settings s;
    s.darkenAmount = 3;
    LoadSettings(&s);
    ExpectRecord(s, 150, 120, 20, 100, 1, 0, 1);
    SaveSettings(&s);  // nothing to write to; must simply return
    SetSettingsFileOverride("");
}

TEST(Settings, Overrides) {
    Settings s;
    s.numberOfPeople = 200;
    s.armageddonTime = 300;
    ApplyPreviewOverrides(&s);
    ExpectRecord(s, 10, 300, 0, 0, 0, 1, 1);
    Settings t;
    ApplyIndexedColourOverrides(&t);
    ExpectRecord(t, 150, 120, 0, 0, 1, 1, 1);
}
