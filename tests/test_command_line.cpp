/*
 * Checks how program arguments become a CommandLine holding the run mode, window id, file names
 * and setting overrides, and how bad input is refused with a one-line message. Most tests call
 * Parse, which puts a program name in front and passes the array to ParseCommandLine; the result
 * comes back in one object and the reason for a refusal in a string. The last two tests follow the
 * overrides further, onto a Settings record and then into a SaverWindow on a headless host. There
 * the overrides are set before WM_CREATE, and the settings file must come out unchanged.
 */
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "shell/command_line.h"
#include "shell/headless.h"
#include "shell/settings_store.h"
#include "temp_folder.h"

namespace {
// Takes the list by value so that the program name can be inserted without touching the caller's
// cases. The strings are not copied, so they must outlive the call. No null pointer ends the
// array; the count alone marks its end.
bool Parse(std::vector<const char*> args, CommandLine* cl, std::string* error) {
    args.insert(args.begin(), "vandrel");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), cl, error);
}
}  // namespace

// Mixes one and two dashes in a single call, so both spellings must work side by side.
TEST(CommandLine, HeadlessOptionsWithEitherDash) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "-size", "1024x768", "--ticks", "300", "-seed", "1", "--snapshot", "o.png",
                       "--trace", "t.jsonl", "--settings", "s.ini", "--backdrop", "b.png"},
                      &cl, &error))
        << error;
    EXPECT_EQ(cl.mode, RunMode::Headless);
    EXPECT_EQ(cl.width, 1024);
    EXPECT_EQ(cl.height, 768);
    EXPECT_EQ(cl.ticks, 300);
    // The flag is checked apart from the value, because the number alone cannot show that a seed
    // was given.
    EXPECT_TRUE(cl.haveSeed);
    EXPECT_EQ(cl.seed, 1u);
    EXPECT_EQ(cl.snapshot, "o.png");
    EXPECT_EQ(cl.trace, "t.jsonl");
    EXPECT_EQ(cl.settingsFile, "s.ini");
    EXPECT_EQ(cl.backdrop, "b.png");
}

TEST(CommandLine, Modes) {
    struct Case {
        std::vector<const char*> args;
        RunMode mode;
        uint64_t windowId;
    };
    // No arguments at all means Window. Window ids may be hexadecimal or decimal, --root selects
    // Embedded but leaves the id at 0, and --help wins over the --fullscreen before it.
    const Case cases[] = {
        {{}, RunMode::Window, 0},
        {{"-fullscreen"}, RunMode::FullScreen, 0},
        {{"--window-id", "0x1a00003"}, RunMode::Embedded, 0x1a00003},
        {{"-window-id", "4242"}, RunMode::Embedded, 4242},
        {{"--root"}, RunMode::Embedded, 0},
        {{"--config"}, RunMode::Config, 0},
        {{"--fullscreen", "--help"}, RunMode::Help, 0},
        {{"--version"}, RunMode::Version, 0},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps a mode or id from an earlier case from hiding a
        // failure.
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(Parse(c.args, &cl, &error)) << error;
        EXPECT_EQ(cl.mode, c.mode);
        EXPECT_EQ(cl.windowId, c.windowId);
    }
}

TEST(CommandLine, BadArgumentsGetOneLineMessages) {
    // Headless mode needs both a size and a tick count, so leaving out either one is an error. The
    // other cases have sizes out of range or without a height, an unknown option, a missing value,
    // or text that is not a whole number.
    const std::vector<std::vector<const char*>> cases = {
        {"--headless", "--size", "0x768", "--ticks", "1"},
        {"--headless", "--size", "100000x768", "--ticks", "1"},
        {"--headless", "--size", "1024", "--ticks", "1"},
        {"--headless", "--ticks", "1"},
        {"--headless", "--size", "64x64"},
        {"--headless", "--size", "64x64", "--ticks", "-1"},
        {"--bogus"},
        {"--seed"},
        {"--seed", "12ab"},
        {"--window-id", "0"},
        {"--window-id", "zz"},
    };
    for (const auto& args : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse(args, &cl, &error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, SettingOverridesInRangeWithEitherDash) {
    struct Case {
        std::vector<const char*> args;
        int index;
        int32_t value;
    };
    // The numeric options are tried at both ends of their ranges, and both ends must be accepted.
    // On and off switches store 1 or 0 under the index of their setting.
    const Case cases[] = {
        {{"--people", "100"}, kSettingPeople, 100},
        {{"-people", "200"}, kSettingPeople, 200},
        {{"--armageddon-time", "120"}, kSettingArmageddonTime, 120},
        {{"-armageddon-time", "600"}, kSettingArmageddonTime, 600},
        {{"--darkening", "0"}, kSettingDarken, 0},
        {{"--darkening", "50"}, kSettingDarken, 50},
        {{"--footprints", "0"}, kSettingFootprints, 0},
        {{"-footprints", "100"}, kSettingFootprints, 100},
        {{"--sound"}, kSettingSound, 1},
        {{"-no-sound"}, kSettingSound, 0},
        {{"--darken-to-picture"}, kSettingDarkenToPicture, 1},
        {{"--no-darken-to-picture"}, kSettingDarkenToPicture, 0},
        {{"-blacken"}, kSettingBlacken, 1},
        {{"--no-blacken"}, kSettingBlacken, 0},
        {{"--sound", "--no-sound"}, kSettingSound, 0},  // the last one counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(Parse(c.args, &cl, &error)) << error;
        // Exactly one setting may be marked as given. That holds for --sound followed by
        // --no-sound too, since both write the same entry.
        for (int i = 0; i < SettingOverrides::kCount; ++i) EXPECT_EQ(cl.overrides.given[i], i == c.index);
        EXPECT_EQ(cl.overrides.value[c.index], c.value);
    }
}

// Text that is no number gets the same range message as a number outside it. The value of twenty
// nines does not fit in 64 bits and must still be refused, not wrapped or cut to something in
// range.
TEST(CommandLine, SettingOutsideItsRangeNamesTheRange) {
    const struct {
        const char* option;
        const char* value;
        const char* range;
    } cases[] = {
        {"--people", "1000", "100 to 200"},
        {"--people", "99", "100 to 200"},
        {"--people", "-150", "100 to 200"},
        {"--people", "abc", "100 to 200"},
        {"--people", "150x", "100 to 200"},
        {"--people", " 150", "100 to 200"},
        {"--people", "", "100 to 200"},
        {"--armageddon-time", "119", "120 to 600"},
        {"--armageddon-time", "601", "120 to 600"},
        {"--darkening", "51", "0 to 50"},
        {"--footprints", "101", "0 to 100"},
        {"--footprints", "99999999999999999999", "0 to 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse({c.option, c.value}, &cl, &error));
        EXPECT_NE(error.find(c.range), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, XScreenSaverToolkitOptionsAndFps) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"-root", "-install", "-noinstall", "-visual", "TrueColor", "-mono", "-fps"}, &cl, &error))
        << error;
    EXPECT_EQ(cl.mode, RunMode::Embedded);
    EXPECT_TRUE(cl.fps);
    // cl still has fps set from the parse above when this call begins, so the false below cannot
    // be a mere starting value. The mode check after -window works the same way, replacing
    // Embedded.
    ASSERT_TRUE(Parse({"--fps", "--no-fps"}, &cl, &error)) << error;
    EXPECT_FALSE(cl.fps);
    ASSERT_TRUE(Parse({"-window"}, &cl, &error)) << error;
    EXPECT_EQ(cl.mode, RunMode::Window);
    EXPECT_FALSE(Parse({"-visual"}, &cl, &error));  // the visual's name is taken, not the next option
}

TEST(CommandLine, GarbageNumbersAndEmptyNamesAreRefused) {
    // The C library's strtoull skips leading spaces and accepts a minus sign, wrapping the result:
    // " -18446744073709551615" would come out as 1. These cases demand plain digits instead. The
    // seed 4294967296 is 2 to the power 32, one more than 32 bits can hold.
    const std::vector<std::vector<const char*>> cases = {
        {"--headless", "--size", "64x64", "--ticks", " -18446744073709551615"},
        {"--headless", "--size", "64x64", "--ticks", "+5"},
        {"--headless", "--size", "64x64", "--ticks", " 5"},
        {"--seed", " -18446744073709551615"},
        {"--seed", " 7"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--window-id", " 0x10"},
        {"--window-id", "0x-10"},
        {"--snapshot", ""},
        {"--trace", ""},
        {"--settings", ""},
        {"--backdrop", ""},
        {"-"},
        {"--"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(std::string(args[0]) + " '" + args.back() + "'");
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse(args, &cl, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = UsageText();
    for (const std::string& name : OptionNames()) {
        if (name.size() == 1) continue;  // -h, named in --help's line
        // The space after the name matters: without it, --window would be found inside
        // --window-id.
        EXPECT_NE(help.find("--" + name + " "), std::string::npos) << name;
    }
    // Every listed option parses; one that says it needs a value gets a sensible one.
    for (const std::string& name : OptionNames()) {
        const std::string option = "--" + name;
        CommandLine cl;
        std::string error;
        // headless is skipped because it is refused without a size and ticks. An option that
        // parses alone is done; any other must fail with a message containing " needs " and then
        // succeed with a value.
        if (name == "headless" || Parse({option.c_str()}, &cl, &error)) continue;
        ASSERT_NE(error.find(" needs "), std::string::npos) << name << ": " << error;
        // 1 will do unless an option wants another form or a higher minimum: size needs two
        // numbers, people starts at 100 and armageddon-time at 120. A new option of that sort
        // needs a line here.
        const char* value = "1";
        if (name == "size") value = "10x10";
        if (name == "people") value = "150";
        if (name == "armageddon-time") value = "300";
        EXPECT_TRUE(Parse({option.c_str(), value}, &cl, &error)) << name << ": " << error;
    }
}

TEST(CommandLine, WindowIdParser) {
    const struct {
        const char* text;
        bool ok;
        uint64_t id;
    } cases[] = {
        {"0x1a00003", true, 0x1a00003},
        {"0X1A", true, 0x1a},
        {"4242", true, 4242},
        {"0xFFFFFFFF", true, 0xFFFFFFFFu},
        {"0x100000000", false, 0},
        {"0", false, 0},
        {"", false, 0},
        {"0x", false, 0},
        {"12 ", false, 0},
        {"-5", false, 0},
    };
    for (const auto& c : cases) {
        uint64_t id = 0;
        EXPECT_EQ(ParseWindowId(c.text, &id), c.ok) << c.text;
        // The id is compared after a success only; what it holds after a refusal is left open.
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

TEST(SettingOverrides, ReplaceOnlyTheGivenFields) {
    SettingOverrides o;
    o.Set(kSettingPeople, 180);
    o.Set(kSettingDarkenToPicture, 0);
    // Both overridden fields start with other values, 120 and 1, so the check fails if either
    // override is not applied. The five fields between them must come through unchanged.
    Settings s{120, 200, 30, 40, 1, 1, 1};
    o.ApplyTo(&s);
    ExpectRecord(s, 180, 200, 30, 40, 1, 1, 0);
}

TEST(SettingOverrides, TheSaverRunsWithThemAndTheFileKeepsItsValues) {
    const PrivateSettings settings(
        "Number of People=120\nArmageddon time=300\nDarken amount=30\n"
        "Footprint amount=50\nSound Effects=0\nBlacken Screen=0\nShow Plinth=1\n");
    // Read before the window exists, so the comparison at the end covers creation, the steps and
    // the shutdown.
    const std::string stored = settings.Text();

    CommandLine cl;
    std::string error;
    const std::vector<const char*> args = {
        "vandrel",  "--headless", "--size", "640x480", "--ticks", "1", "--people", "180", "--no-darken-to-picture",
        "--blacken"};
    ASSERT_TRUE(ParseCommandLine(static_cast<int>(args.size()), args.data(), &cl, &error)) << error;
    HeadlessHost host(640, 480, 3);
    // Drawn before creation, so that --blacken has a picture to clear.
    DrawTestDesktop(&host.screen);
    {
        // The inner block destroys the window before the file is compared, so anything written
        // during its destruction would show up too.
        SaverWindow window(&host);
        // This has to come before WM_CREATE, as the settings and the black screen are checked
        // straight after creation.
        window.SetSettingOverrides(cl.overrides);
        window.ScreenSaverProc(WM_CREATE, 0, 0);
        ASSERT_NE(window.World(), nullptr);
        const Settings& s = window.SaverSettings();
        EXPECT_EQ(s.numberOfPeople, 180);
        EXPECT_EQ(s.armageddonTime, 300);  // not given: the stored value
        EXPECT_EQ(s.darkenAmount, 30);
        // --no-darken-to-picture ends up in showPlinth, which the file stores as 1.
        EXPECT_EQ(s.showPlinth, 0);
        EXPECT_EQ(s.blackenScreen, 1);
        EXPECT_EQ(host.screen.GetPixel(100, 100), 0u);  // --blacken took effect at creation
        // Runs the scene for a while, so that a write to the file during normal ticks would be
        // noticed as well.
        for (int i = 0; i < 200; ++i) host.Step(window);
        window.ScreenSaverProc(WM_DESTROY, 0, 0);
    }
    EXPECT_EQ(settings.Text(), stored);
}
