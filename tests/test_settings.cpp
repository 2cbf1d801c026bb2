#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/settings_store.h"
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

TEST(Settings, OnlyDecimal32BitIntegersAreRead) {
    const struct {
        const char* stored;
        int32_t loaded; // Darken amount after loading; 20 is the default
    } cases[] = {
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {" 42 ", 42},   {"0", 0},
        {"2147483648", 20},         {"-2147483649", 20},        {"4294967295", 20}, {"99999999999999999999", 20},
        {"0x10", 20},               {"12 13", 20},              {"1e3", 20},    {"", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempSettings t;
        t.Write(std::string("[Vandrel Screensaver]\nDarken amount=") + c.stored + "\n");
        Settings s;
        LoadSettings(&s);
        EXPECT_EQ(s.darkenAmount, c.loaded);
        // A value taken as its default is written back as that default.
        Settings again;
        again.darkenAmount = -1;
        LoadSettings(&again);
        EXPECT_EQ(again.darkenAmount, c.loaded);
        if (c.loaded == 20) {
            EXPECT_NE(t.Read().find("Darken amount=20\n"), std::string::npos);
        }
    }
}

TEST(Settings, GarbledFilesKeepWhatCanBeRead) {
    const struct {
        const char* name;
        std::string text;
        int people, armageddon; // loaded Number of People and Armageddon time
    } cases[] = {
        // A stray line neither hides the values after it nor survives the write-back.
        {"stray line", "[Vandrel Screensaver]\nNumber of People=180\ngarbage line\nArmageddon time=300\n", 180, 300},
        {"keys before any group", "Number of People=190\n[Vandrel Screensaver]\nArmageddon time=200\n", 150, 200},
        // Keys under a broken header are not taken for ours.
        {"broken header", "[Vandrel Screensaver]\nArmageddon time=250\n[Other\nNumber of People=170\n", 150, 250},
        {"bad names",
         "[Vandrel Screensaver]\nNumber of People=180\n=7\nbad[key=3\n[Gr[oup]\nArmageddon time=1\n"
         "[Vandrel Screensaver]\nArmageddon time=300\n",
         180, 300},
        {"binary junk", std::string("\x7f\x45LF\x01\xff\xfe\x00\x00junk\n\x01\x02", 16), 150, 120},
        {"only text", "this is not a settings file\n", 150, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSettings t;
        t.Write(c.text);
        Settings s;
        LoadSettings(&s);
        ExpectRecord(s, c.people, c.armageddon, 20, 100, 1, 0, 1);
        // The file written back is whole again: a second load reads the same record
        // without needing to write anything.
        const std::string repaired = t.Read();
        EXPECT_EQ(repaired.find("garbage"), std::string::npos);
        EXPECT_EQ(repaired.find("junk"), std::string::npos);
        Settings again;
        LoadSettings(&again);
        ExpectRecord(again, c.people, c.armageddon, 20, 100, 1, 0, 1);
        EXPECT_EQ(t.Read(), repaired);
    }
}

TEST(Settings, SaveReplacesTheFileWhole) {
    TempSettings t;
    t.Write("[Vandrel Screensaver]\n# kept comment\nNumber of People=150\n");
    Settings loaded;
    LoadSettings(&loaded);
    // A second name for the file as it is now: a save that rewrote the file in place
    // would change it, a save that writes a new file and renames it leaves it alone.
    const std::string oldName = t.dir + "/sub/old.ini";
    ASSERT_EQ(link(t.file.c_str(), oldName.c_str()), 0);
    std::ifstream in(oldName);
    std::stringstream before;
    before << in.rdbuf();

    Settings s;
    s.numberOfPeople = 111;
    SaveSettings(&s);
    Settings back;
    LoadSettings(&back);
    EXPECT_EQ(back.numberOfPeople, 111);
    EXPECT_NE(t.Read().find("# kept comment"), std::string::npos);
    std::ifstream oldIn(oldName);
    std::stringstream after;
    after << oldIn.rdbuf();
    EXPECT_EQ(after.str(), before.str());
    g_remove(oldName.c_str());

    // Nothing but the settings file is left in the folder.
    GDir* dir = g_dir_open((t.dir + "/sub").c_str(), 0, nullptr);
    ASSERT_NE(dir, nullptr);
    std::vector<std::string> names;
    while (const char* name = g_dir_read_name(dir)) names.push_back(name);
    g_dir_close(dir);
    EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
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
