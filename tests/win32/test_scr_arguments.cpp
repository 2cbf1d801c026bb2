// The screen saver's command line as Windows and its users write it.
#include <gtest/gtest.h>

#include "frontend/win32/scr_arguments.h"

TEST(ScrArguments, EveryFormWindowsUsesAndEverythingElseQuits) {
    const struct {
        std::vector<std::string> args;
        ScrMode mode;
        uint64_t window;
    } cases[] = {
        {{}, ScrMode::Configure, 0},
        {{"/s"}, ScrMode::FullScreen, 0},
        {{"/S"}, ScrMode::FullScreen, 0},
        {{"-s"}, ScrMode::FullScreen, 0},
        {{"/p", "1234"}, ScrMode::Preview, 1234},
        {{"/P:5678"}, ScrMode::Preview, 5678},
        {{"-p", "99"}, ScrMode::Preview, 99},
        {{"/p"}, ScrMode::Quit, 0},       // a preview needs its window
        {{"/p", "0"}, ScrMode::Quit, 0},  // and a real one
        {{"/p", "12x"}, ScrMode::Quit, 0},
        {{"/c"}, ScrMode::Configure, 0},
        {{"/c:4242"}, ScrMode::Configure, 4242},
        {{"/C", "77"}, ScrMode::Configure, 77},
        {{"/c:nonsense"}, ScrMode::Configure, 0},
        {{"/a", "1234"}, ScrMode::Quit, 0},  // password change: not this program's
        {{"/screen"}, ScrMode::Quit, 0},
        {{"s"}, ScrMode::Quit, 0},
        {{"/"}, ScrMode::Quit, 0},
        {{"--help"}, ScrMode::Quit, 0},
    };
    for (const auto& c : cases) {
        const ScrArguments got = ParseScrArguments(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(static_cast<int>(got.mode), static_cast<int>(c.mode)) << shown;
        EXPECT_EQ(got.window, c.window) << shown;
    }
}
