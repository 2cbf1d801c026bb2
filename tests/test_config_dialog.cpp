#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/config_dialog.h"
#include "shell/settings.h"
#include "shell/settings_store.h"
#include "temp_folder.h"

namespace {
// Records what the dialog asks of its window.
struct RecordingHost : ConfigDialogHost {
    int endCount = 0;         // EndDialog calls
    bool savedOnEnd = false;  // the last EndDialog's argument
    int helpWindows = 0;      // ShowHelpWindow calls
    void EndDialog(bool saved) override {
        ++endCount;
        savedOnEnd = saved;
    }
    void ShowHelpWindow() override { ++helpWindows; }
    std::vector<std::string> failures;  // ShowSaveFailure messages
    void ShowSaveFailure(const std::string& message) override { failures.push_back(message); }
};

// A dialog over a private settings file holding the given text.
class ConfigDialogTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the host's counters start at zero and the
    // folder is unique. The override has to be in place before a dialog opens or LoadSettings
    // runs, or they would not use this file.
    void SetUp() override {
        gchar* d = g_dir_make_tmp("vandrel-dialog-XXXXXX", nullptr);
        dir = d;
        // GLib allocated the name and the caller owns it; dir already holds its own copy.
        g_free(d);
        file = dir + "/settings.ini";
        SetSettingsFileOverride(file);
    }
    void TearDown() override {
        SetSettingsFileOverride("");
        // The file goes first because g_rmdir removes only an empty folder.
        g_remove(file.c_str());
        g_rmdir(dir.c_str());
    }
    void Store(int people, int armageddon, int darken, int footprints, int sound, int blacken, int plinth) {
        // Opening the stream truncates the file, so a second Store replaces the first. The
        // temporary stream closes at the end of the statement, so the text is on disk when a
        // dialog opens next.
        std::ofstream(file) << "[Vandrel Screensaver]\nNumber of People=" << people
                            << "\nArmageddon time=" << armageddon << "\nDarken amount=" << darken
                            << "\nFootprint amount=" << footprints << "\nSound Effects=" << sound
                            << "\nBlacken Screen=" << blacken << "\nShow Plinth=" << plinth << "\n";
    }
    // Gives the raw text, so a test can tell an untouched file from one rewritten with equal
    // values.
    std::string FileText() const {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Reads the file afresh through the override, so it shows what was saved and not what a dialog
    // still holds.
    Settings Stored() const {
        Settings s;
        LoadSettings(&s);
        return s;
    }

    std::string dir;   // private folder
    std::string file;  // the settings file in it
    RecordingHost host;
};
}  // namespace

TEST(ConfigDialogTime, MinutesAndSeconds) {
    const struct {
        int seconds;
        // Minutes are neither padded nor carried into hours, so 3601 gives 60:01; seconds take two
        // digits, and a negative time shows as zero.
        const char* text;
    } cases[] = {{0, "0:00"},  {-5, "0:00"},  {-120, "0:00"}, {5, "0:05"},    {59, "0:59"},   {60, "1:00"},
                 {90, "1:30"}, {125, "2:05"}, {599, "9:59"},  {600, "10:00"}, {3601, "60:01"}};
    for (const auto& c : cases) EXPECT_EQ(FormatTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(ConfigDialogTest, OutOfRangeValuesShowAsStoredAndSaveUnchanged) {
    // People 500, time 90 and darken -3 lie outside their bars, whose limits here are 200 at the
    // top, 120 at the bottom and 0 at the bottom. Only the thumb is clamped; box and record keep
    // the stored number.
    Store(500, 90, -3, 100, 0, 1, 0);
    CConfigDialog dialog(&host);
    EXPECT_TRUE(dialog.InitDialog());

    EXPECT_EQ(dialog.BoxText(kIdPeopleBox), "500");
    EXPECT_EQ(dialog.BoxText(kIdArmageddonBox), "1:30");
    EXPECT_EQ(dialog.BoxText(kIdDarkenBox), "-3");
    EXPECT_EQ(dialog.BoxText(kIdFootprintBox), "100");
    EXPECT_EQ(dialog.Bar(kIdPeopleBar)->pos, 200);
    EXPECT_EQ(dialog.Bar(kIdArmageddonBar)->pos, 120);
    EXPECT_EQ(dialog.Bar(kIdDarkenBar)->pos, 0);
    EXPECT_EQ(dialog.Bar(kIdFootprintBar)->pos, 100);
    EXPECT_FALSE(dialog.IsChecked(kIdSoundCheck));
    EXPECT_TRUE(dialog.IsChecked(kIdBlackenCheck));
    EXPECT_FALSE(dialog.IsChecked(kIdPictureCheck));

    // No bar was moved, so OK must write 500, 90 and -3 back, not the thumbs' 200, 120 and 0.
    EXPECT_TRUE(dialog.Command(kIdOkButton));
    const Settings s = Stored();
    EXPECT_EQ(s.numberOfPeople, 500);
    EXPECT_EQ(s.armageddonTime, 90);
    EXPECT_EQ(s.darkenAmount, -3);
    EXPECT_EQ(s.soundEffects, 0);
    EXPECT_EQ(s.blackenScreen, 1);
    EXPECT_EQ(s.showPlinth, 0);
}

// An arrow moves the thumb by 1 and a page by 10, then the result is clamped to the bar: darken 5
// less 10 becomes 0, and time 595 plus 10 becomes 600. SB_THUMBPOSITION takes the thumb argument
// instead, so footprint 150 becomes 100.
TEST_F(ConfigDialogTest, ScrollCodesMoveAndClampTheBar) {
    const struct {
        int bar, box;
        int people, armageddon, darken, footprints;  // stored before opening
        int code, thumb;
        int value;         // the bar's position and record value afterwards
        const char* text;  // the box afterwards
    } cases[] = {
        {kIdPeopleBar, kIdPeopleBox, 150, 120, 20, 100, SB_LINELEFT, 0, 149, "149"},
        {kIdPeopleBar, kIdPeopleBox, 150, 120, 20, 100, SB_LINERIGHT, 0, 151, "151"},
        {kIdPeopleBar, kIdPeopleBox, 200, 120, 20, 100, SB_LINERIGHT, 0, 200, "200"},
        {kIdPeopleBar, kIdPeopleBox, 100, 120, 20, 100, SB_LINELEFT, 0, 100, "100"},
        {kIdDarkenBar, kIdDarkenBox, 150, 120, 5, 100, SB_PAGELEFT, 0, 0, "0"},
        {kIdDarkenBar, kIdDarkenBox, 150, 120, 25, 100, SB_PAGERIGHT, 0, 35, "35"},
        {kIdArmageddonBar, kIdArmageddonBox, 150, 595, 20, 100, SB_PAGERIGHT, 0, 600, "10:00"},
        {kIdArmageddonBar, kIdArmageddonBox, 150, 125, 20, 100, SB_PAGELEFT, 0, 120, "2:00"},
        {kIdFootprintBar, kIdFootprintBox, 150, 120, 20, 40, SB_THUMBPOSITION, 73, 73, "73"},
        {kIdFootprintBar, kIdFootprintBox, 150, 120, 20, 40, SB_THUMBPOSITION, 150, 100, "100"},
        // Home and End leave the thumb where it is, but store it: an out-of-range value
        // becomes the thumb's.
        {kIdFootprintBar, kIdFootprintBox, 150, 120, 20, 40, SB_LEFT, 0, 40, "40"},
        {kIdArmageddonBar, kIdArmageddonBox, 150, 90, 20, 100, SB_RIGHT, 0, 120, "2:00"},
        // An arrow starts from the thumb, not from the stored value.
        {kIdArmageddonBar, kIdArmageddonBox, 150, 90, 20, 100, SB_LINERIGHT, 0, 121, "2:01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.bar << " code " << c.code);
        // Rewritten for each row, because every row needs its own starting values and its own new
        // dialog.
        Store(c.people, c.armageddon, c.darken, c.footprints, 1, 0, 1);
        CConfigDialog dialog(&host);
        dialog.InitDialog();
        EXPECT_FALSE(dialog.HScroll(c.bar, c.code, c.thumb));
        EXPECT_EQ(dialog.Bar(c.bar)->pos, c.value);
        EXPECT_EQ(dialog.BoxText(c.box), c.text);
        const DialogScrollBar* bar = dialog.Bar(c.bar);
        // The bar holds a pointer to the Settings member it edits, so this reads whichever record
        // field belongs to the bar under test.
        EXPECT_EQ(dialog.Record().*bar->field, c.value);
    }
}

TEST_F(ConfigDialogTest, DraggedThumbCountsOnlyWhenReleased) {
    Store(150, 120, 20, 100, 1, 0, 1);
    CConfigDialog dialog(&host);
    dialog.InitDialog();
    // Tracking and end-of-scroll codes return true and change nothing, even though 41 is a valid
    // position. The codes that store a value return false.
    EXPECT_TRUE(dialog.HScroll(kIdDarkenBar, SB_THUMBTRACK, 41));
    EXPECT_TRUE(dialog.HScroll(kIdDarkenBar, SB_ENDSCROLL, 0));
    EXPECT_EQ(dialog.BoxText(kIdDarkenBox), "20");
    EXPECT_EQ(dialog.Bar(kIdDarkenBar)->pos, 20);
    EXPECT_EQ(dialog.Record().darkenAmount, 20);

    EXPECT_FALSE(dialog.HScroll(kIdDarkenBar, SB_THUMBPOSITION, 41));
    EXPECT_EQ(dialog.BoxText(kIdDarkenBox), "41");
    EXPECT_EQ(dialog.Record().darkenAmount, 41);
    // Other bars are untouched.
    EXPECT_EQ(dialog.BoxText(kIdFootprintBox), "100");
    // An unknown bar id also returns false, so the result alone does not prove that a value was
    // stored.
    EXPECT_FALSE(dialog.HScroll(4242, SB_LINERIGHT, 0));
}

TEST_F(ConfigDialogTest, OkSavesBarsAndCheckBoxesAndNextOpeningShowsThem) {
    Store(150, 120, 20, 100, 1, 0, 1);
    {
        // The inner block destroys this dialog before the file is read and the second one opens,
        // so the values can only have travelled through the file.
        CConfigDialog dialog(&host);
        dialog.InitDialog();
        // One page takes people from 150 to 160, and 305 seconds on the next line shows later as
        // 5:05.
        dialog.HScroll(kIdPeopleBar, SB_PAGERIGHT, 0);
        dialog.HScroll(kIdArmageddonBar, SB_THUMBPOSITION, 305);
        dialog.SetChecked(kIdSoundCheck, false);
        dialog.SetChecked(kIdBlackenCheck, true);
        // This box goes with showPlinth, the last value in Store and in the expected record.
        dialog.SetChecked(kIdPictureCheck, false);
        EXPECT_TRUE(dialog.Command(kIdOkButton));
        EXPECT_EQ(host.endCount, 1);
        EXPECT_TRUE(host.savedOnEnd);
    }
    const Settings s = Stored();
    ExpectRecord(s, 160, 305, 20, 100, 0, 1, 0);

    CConfigDialog again(&host);
    again.InitDialog();
    EXPECT_EQ(again.BoxText(kIdPeopleBox), "160");
    EXPECT_EQ(again.BoxText(kIdArmageddonBox), "5:05");
    EXPECT_FALSE(again.IsChecked(kIdSoundCheck));
    EXPECT_TRUE(again.IsChecked(kIdBlackenCheck));
    EXPECT_FALSE(again.IsChecked(kIdPictureCheck));
}

TEST_F(ConfigDialogTest, CancelEscapeAndCloseBoxLeaveTheFileAlone) {
    Store(150, 120, 20, 100, 1, 0, 1);
    const std::string before = FileText();
    CConfigDialog dialog(&host);
    dialog.InitDialog();
    // Footprint drops from 100 to 90 and sound is switched off, so there are pending changes that
    // a mistaken save would write.
    dialog.HScroll(kIdFootprintBar, SB_PAGELEFT, 0);
    dialog.SetChecked(kIdSoundCheck, false);

    // Escape and the close box send IDCANCEL, which does nothing.
    EXPECT_FALSE(dialog.Command(IDCANCEL));
    // The dialog's own buttons have their own ids; the standard IDOK is ignored just as IDCANCEL
    // is.
    EXPECT_FALSE(dialog.Command(IDOK));
    EXPECT_EQ(host.endCount, 0);

    EXPECT_TRUE(dialog.Command(kIdCancelButton));
    EXPECT_EQ(host.endCount, 1);
    EXPECT_FALSE(host.savedOnEnd);
    EXPECT_EQ(FileText(), before);
}

TEST_F(ConfigDialogTest, EachHelpPressOpensAnotherWindow) {
    Store(150, 120, 20, 100, 1, 0, 1);
    CConfigDialog dialog(&host);
    dialog.InitDialog();
    EXPECT_FALSE(dialog.Command(kIdHelpButton));
    EXPECT_FALSE(dialog.Command(kIdHelpButton));
    EXPECT_EQ(host.helpWindows, 2);
    EXPECT_EQ(host.endCount, 0);

    // The help dialog is the reverse: IDOK closes it and the other two ids do not. Command returns
    // false even when it closes, so Closed has to be asked.
    CHelpDialog help;
    EXPECT_FALSE(help.Command(IDCANCEL));
    EXPECT_FALSE(help.Command(kIdCancelButton));
    EXPECT_FALSE(help.Closed());
    EXPECT_FALSE(help.Command(IDOK));
    EXPECT_TRUE(help.Closed());
}

TEST(ConfigDialogLayout, ControlsLieInsideTheirDialogs) {
    for (const DialogTemplate* t : {&kConfigDialogTemplate, &kHelpDialogTemplate}) {
        SCOPED_TRACE(t->title);
        // An item may touch the right or bottom edge, since its position plus its size may equal
        // the dialog's. The index in the message finds the item.
        for (int i = 0; i < t->itemCount; ++i) {
            const DialogItem& item = t->items[i];
            EXPECT_GE(item.x, 0) << i;
            EXPECT_GE(item.y, 0) << i;
            EXPECT_LE(item.x + item.width, t->width) << i;
            EXPECT_LE(item.y + item.height, t->height) << i;
        }
    }
}

// OK that cannot store the settings says so in a message box with the reason, keeps the
// dialog open with everything as set, and a later Cancel ends the program with status 1.
TEST(ConfigDialogSaving, AFailedSaveIsShownAndKeepsTheDialogOpen) {
    struct Case {
        const char* name;
        std::string (*make)(const TempFolder& dir);  // makes the place, returns the settings path
        const char* reason;
    };
    const Case cases[] = {
        {"under a file", [](const TempFolder& d) { return d.Write("plain", "x") + "/vandrel/settings.ini"; },
         "is a file, not a folder"},
        {"naming a folder",
         [](const TempFolder& d) {
             d.Write("folder/keep", "");
             return d.At("folder");
         },
         "is a folder"},
        {"read-only file",
         [](const TempFolder& d) {
             const std::string f = d.Write("settings.ini", "[Vandrel Screensaver]\n");
             chmod(f.c_str(), 0444);
             return f;
         },
         "read-only"},
        {"dangling link",
         [](const TempFolder& d) {
             const std::string f = d.At("settings.ini");
             return symlink(d.At("gone.ini").c_str(), f.c_str()) == 0 ? f : std::string();
         },
         "link to nothing"},
        {"over 1 MiB",
         [](const TempFolder& d) {
             return d.Write("settings.ini", "[Vandrel Screensaver]\n" + std::string((1 << 20) + 10, '#') + "\n");
         },
         "too large"},
        {"a place nothing can be made", [](const TempFolder&) { return std::string("/proc/vandrel-none/s.ini"); },
         "/proc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = c.make(dir);
        ASSERT_FALSE(path.empty());
        SetSettingsFileOverride(path);
        RecordingHost host;
        CConfigDialog dialog(&host);
        dialog.InitDialog();
        dialog.HScroll(kIdPeopleBar, SB_PAGERIGHT, 0);
        const std::string shown = dialog.BoxText(kIdPeopleBox);
        EXPECT_TRUE(dialog.Command(kIdOkButton));
        EXPECT_EQ(host.endCount, 0);
        ASSERT_EQ(host.failures.size(), 1u);
        EXPECT_NE(host.failures[0].find("The settings could not be saved to " + path), std::string::npos)
            << host.failures[0];
        EXPECT_NE(host.failures[0].find(c.reason), std::string::npos) << host.failures[0];
        EXPECT_EQ(dialog.BoxText(kIdPeopleBox), shown);
        EXPECT_TRUE(dialog.Command(kIdCancelButton));
        EXPECT_EQ(host.endCount, 1);
        EXPECT_EQ(dialog.ExitStatus(), 1);
        SetSettingsFileOverride("");
    }
}

TEST_F(ConfigDialogTest, SavedOrCancelledWithoutAFailureExitsZero) {
    Store(150, 120, 20, 100, 1, 0, 1);
    CConfigDialog saved(&host);
    saved.InitDialog();
    saved.Command(kIdOkButton);
    EXPECT_TRUE(host.failures.empty());
    EXPECT_EQ(saved.ExitStatus(), 0);
    CConfigDialog cancelled(&host);
    cancelled.InitDialog();
    cancelled.Command(kIdCancelButton);
    EXPECT_EQ(cancelled.ExitStatus(), 0);
}
