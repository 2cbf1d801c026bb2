#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/settings.h"
#include "shell/settings_store.h"
#include "temp_folder.h"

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
    t.Write(
        "[Vandrel Screensaver]\nNumber of People=500\nArmageddon time=90\nDarken amount=12345678901\n"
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
        int32_t loaded;  // Darken amount after loading; 20 is the default
    } cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {" 42 ", 42},
        {"0", 0},
        {"2147483648", 20},
        {"-2147483649", 20},
        {"4294967295", 20},
        {"99999999999999999999", 20},
        {"0x10", 20},
        {"12 13", 20},
        {"1e3", 20},
        {"", 20},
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
        int people, armageddon;  // loaded Number of People and Armageddon time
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
        // A byte-order mark from an editor, a NUL byte before a line's '=', bytes that are
        // not UTF-8: the readable values are kept.
        {"byte-order mark", "\xEF\xBB\xBF[Vandrel Screensaver]\nNumber of People=180\nArmageddon time=300\n", 180, 300},
        {"NUL before '='",
         std::string("[Vandrel Screensaver]\nNumber of People=180\nDark\0en amount=3\nArmageddon time=300\n", 80), 180,
         300},
        {"NUL in a value", std::string("[Vandrel Screensaver]\nNumber of People=12\0 34\nArmageddon time=300\n", 66),
         150, 300},
        {"not UTF-8",
         "[Vandrel Screensaver]\nNumber of People=180\n# caf\xE9\nFootprint am\xF6unt=3\nArmageddon time=300\n", 180,
         300},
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

namespace {
// The settings file as something other than a plain file of the user's.
struct OddFile {
    TempFolder folder;                                  // removed with whatever a case left in it
    std::string dir = folder.path;                      // the folder's path
    std::string file = dir + "/settings.ini";           // the settings file the store is pointed at
    std::string real = dir + "/dotfiles-settings.ini";  // a link's target, where a case makes one
    OddFile() { SetSettingsFileOverride(file); }
    ~OddFile() { SetSettingsFileOverride(""); }
    static std::string Read(const std::string& f) {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int Entries() const { return folder.Count(); }
};

const char kStored[] = "[Vandrel Screensaver]\nNumber of People=180\n";
}  // namespace

TEST(Settings, WriteBackRespectsWhatTheFileIs) {
    enum Kind { Private, Linked, ReadOnly, Fifo, Dangling };
    const struct {
        const char* name;
        Kind kind;
        int people;    // loaded Number of People
        bool written;  // the defaults of the other six were written back
    } cases[] = {
        {"0600 file", Private, 180, true},         {"link to a dotfiles checkout", Linked, 180, true},
        {"read-only file", ReadOnly, 180, false},  {"FIFO nobody writes to", Fifo, 150, false},
        {"link to nothing", Dangling, 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OddFile t;
        switch (c.kind) {
        case Private:
            std::ofstream(t.file) << kStored;
            chmod(t.file.c_str(), 0600);
            break;
        case Linked:
            std::ofstream(t.real) << kStored;
            chmod(t.real.c_str(), 0640);
            ASSERT_EQ(symlink(t.real.c_str(), t.file.c_str()), 0);
            break;
        case ReadOnly:
            std::ofstream(t.file) << kStored;
            chmod(t.file.c_str(), 0444);
            break;
        case Fifo: ASSERT_EQ(mkfifo(t.file.c_str(), 0600), 0); break;
        case Dangling: ASSERT_EQ(symlink(t.real.c_str(), t.file.c_str()), 0); break;
        }
        const int entries = t.Entries();
        testing::internal::CaptureStderr();
        Settings s;
        LoadSettings(&s);
        Settings chosen = s;
        chosen.armageddonTime = 300;
        SaveSettings(&chosen);  // OK pressed in the dialog
        Settings again;
        LoadSettings(&again);
        const std::string said = testing::internal::GetCapturedStderr();
        ExpectRecord(s, c.people, 120, 20, 100, 1, 0, 1);

        struct stat st, target;
        ASSERT_EQ(lstat(t.file.c_str(), &st), 0);
        EXPECT_EQ(t.Entries(), entries) << "nothing made, nothing left behind";
        switch (c.kind) {
        case Private:
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            break;
        case Linked:
            EXPECT_TRUE(S_ISLNK(st.st_mode));
            ASSERT_EQ(stat(t.real.c_str(), &target), 0);
            EXPECT_EQ(target.st_mode & 0777, 0640u);
            break;
        case ReadOnly:
            EXPECT_EQ(OddFile::Read(t.file), kStored);
            EXPECT_EQ(st.st_mode & 0777, 0444u);
            break;
        case Fifo: EXPECT_TRUE(S_ISFIFO(st.st_mode)); break;
        case Dangling:
            EXPECT_TRUE(S_ISLNK(st.st_mode));
            EXPECT_FALSE(g_file_test(t.real.c_str(), G_FILE_TEST_EXISTS));
            break;
        }
        if (c.written) {
            const std::string text = OddFile::Read(t.file);
            EXPECT_NE(text.find("Number of People=180"), std::string::npos) << text;
            EXPECT_NE(text.find("Armageddon time=300"), std::string::npos) << text;
            EXPECT_EQ(again.armageddonTime, 300);
            EXPECT_EQ(said, "");
        } else {
            // Said once, in one line, though three writes were refused.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find(t.file), std::string::npos) << said;
        }
    }
}

TEST(Settings, APipeGivesItsValuesAndIsNeverReplaced) {
    // As --settings <(...) hands the saver a pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string text = "[Vandrel Screensaver]\nNumber of People=111\nShow Plinth=0\n";
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fds[1]);
    const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
    SetSettingsFileOverride(path);
    testing::internal::CaptureStderr();
    Settings s;
    LoadSettings(&s);
    const std::string said = testing::internal::GetCapturedStderr();
    SetSettingsFileOverride("");
    ExpectRecord(s, 111, 120, 20, 100, 1, 0, 0);
    struct stat st;
    ASSERT_EQ(fstat(fds[0], &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    close(fds[0]);
}

TEST(Settings, AFileTooLargeToReadWholeIsNeverCutShort) {
    OddFile t;
    const std::string big = std::string(kStored) + "# " + std::string(3 << 20, 'x') + "\nShow Plinth=0\n";
    std::ofstream(t.file) << big;
    testing::internal::CaptureStderr();
    Settings s;
    LoadSettings(&s);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.numberOfPeople, 180);  // what was read is used
    EXPECT_EQ(OddFile::Read(t.file), big) << "a write-back would have lost the rest";
    EXPECT_NE(said.find("too large"), std::string::npos) << said;
}
