#include <gtest/gtest.h>

#include <vector>

#include "shell/command_line.h"

namespace {
bool Parse(std::vector<const char*> args, CommandLine* cl, std::string* error) {
    args.insert(args.begin(), "vandrel");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), cl, error);
}
}  // namespace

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
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(Parse(c.args, &cl, &error)) << error;
        EXPECT_EQ(cl.mode, c.mode);
        EXPECT_EQ(cl.windowId, c.windowId);
    }
}

TEST(CommandLine, BadArgumentsGetOneLineMessages) {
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
