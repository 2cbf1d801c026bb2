#include <gtest/gtest.h>

#include <vector>

#include "shell/command_line.h"
#include "frontend/core/scale_choice.h"

namespace {
struct ScaleCase {
    const char* what;  // the situation
    ScaleQuestion q;   // what the front end gathered
    int scale;         // the factor wanted
};

ScaleQuestion Window(int w, int h, int screenW, int screenH) {
    ScaleQuestion q;
    q.windowWidth = w;
    q.windowHeight = h;
    q.screenWidth = screenW;
    q.screenHeight = screenH;
    return q;
}
ScaleQuestion WithGdk(ScaleQuestion q, const char* v) {
    q.gdkScale = v;
    return q;
}
ScaleQuestion WithDpi(ScaleQuestion q, double dpi) {
    q.xftDpi = dpi;
    return q;
}
ScaleQuestion WithMonitorDpi(ScaleQuestion q, double dpi) {
    q.monitorDpi = dpi;
    return q;
}
ScaleQuestion Asked(ScaleQuestion q, int n) {
    q.requested = n;
    return q;
}
ScaleQuestion Preview(int w, int h, int asked = 0) {
    ScaleQuestion q = Window(w, h, 1920, 1080);
    q.preview = true;
    q.requested = asked;
    return q;
}
}  // namespace

TEST(DisplayScale, ChoiceTable) {
    const ScaleCase cases[] = {
        {"1080p screen, nothing set", Window(1920, 1080, 1920, 1080), 1},
        {"4K screen, nothing set", Window(3840, 2160, 3840, 2160), 2},
        {"3200x1800 is dense", Window(3200, 1800, 3200, 1800), 2},
        {"just under 3200 wide is not", Window(3199, 1800, 3199, 1800), 1},
        {"portrait 4K is dense too", Window(2160, 3840, 2160, 3840), 2},
        {"2560x1440 is not dense", Window(2560, 1440, 2560, 1440), 1},
        {"GDK_SCALE wins over the screen", WithGdk(Window(3840, 2160, 3840, 2160), "1"), 1},
        {"GDK_SCALE 3", WithGdk(Window(3840, 2160, 3840, 2160), "3"), 3},
        {"GDK_SCALE wins over Xft.dpi", WithDpi(WithGdk(Window(3840, 2160, 3840, 2160), "2"), 288), 2},
        {"GDK_SCALE garbage is ignored", WithGdk(Window(1920, 1080, 1920, 1080), "2x"), 1},
        {"GDK_SCALE 0 is ignored", WithGdk(Window(3840, 2160, 3840, 2160), "0"), 2},
        {"Xft.dpi 96", WithDpi(Window(3840, 2160, 3840, 2160), 96), 1},
        {"Xft.dpi 144 rounds up", WithDpi(Window(3840, 2160, 3840, 2160), 144), 2},
        {"Xft.dpi 120 rounds down", WithDpi(Window(1920, 1080, 1920, 1080), 120), 1},
        {"Xft.dpi 192", WithDpi(Window(3840, 2160, 3840, 2160), 192), 2},
        {"Xft.dpi 40 is still 1", WithDpi(Window(1920, 1080, 1920, 1080), 40), 1},
        {"a 1080p monitor's 92 dpi", WithMonitorDpi(Window(1920, 1080, 1920, 1080), 92), 1},
        {"a 13-inch 1080p laptop, 166 dpi", WithMonitorDpi(Window(1920, 1080, 1920, 1080), 166), 2},
        {"a 32-inch 4K monitor, 137 dpi: its size still asks 2", WithMonitorDpi(Window(3840, 2160, 3840, 2160), 137),
         2},
        {"a 15-inch 4K laptop, 282 dpi", WithMonitorDpi(Window(3840, 2160, 3840, 2160), 282), 3},
        {"a density no monitor has is ignored", WithMonitorDpi(Window(1920, 1080, 1920, 1080), 3000), 1},
        {"density alone asks at most 4", WithMonitorDpi(Window(3840, 2160, 3840, 2160), 590), 4},
        {"Xft.dpi wins over the monitor", WithMonitorDpi(WithDpi(Window(1920, 1080, 1920, 1080), 96), 200), 1},
        {"--scale 3 on 1080p", Asked(Window(1920, 1080, 1920, 1080), 3), 3},
        {"--scale 1 on 4K", Asked(Window(3840, 2160, 3840, 2160), 1), 1},
        {"--scale 4 lowered to keep 320x200", Asked(Window(1024, 768, 1920, 1080), 4), 3},
        {"auto never below 320x200", WithGdk(Window(800, 600, 3840, 2160), "4"), 2},
        {"ordinary window on a 4K screen", Window(1024, 768, 3840, 2160), 2},
        {"a window smaller than 320x200 stays at 1", WithGdk(Window(300, 150, 3840, 2160), "2"), 1},
        {"preview 700x390 is scale 3", Preview(700, 390), 3},
        {"preview 640 wide is scale 2", Preview(640, 480), 2},
        {"preview 641 wide is scale 3", Preview(641, 480), 3},
        {"preview 600 wide is scale 2", Preview(600, 340), 2},
        {"preview 320 wide stays 1", Preview(320, 200), 1},
        {"tiny preview stays 1", Preview(150, 100), 1},
        {"preview honours a larger --scale", Preview(700, 390, 4), 4},
        {"preview ignores a smaller --scale", Preview(700, 390, 1), 3},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(ChooseScale(c.q), c.scale) << c.what;
        if (c.q.preview) {
            EXPECT_LE(LogicalLength(c.q.windowWidth, c.scale), 320) << c.what;
        }
    }
}

TEST(DisplayScale, LogicalSizeRoundsDownAndStaysPositive) {
    EXPECT_EQ(LogicalLength(700, 3), 233);
    EXPECT_EQ(LogicalLength(390, 3), 130);
    EXPECT_EQ(LogicalLength(3840, 2), 1920);
    EXPECT_EQ(LogicalLength(2, 3), 1);
    EXPECT_EQ(LogicalLength(640, 0), 640);
}

TEST(DisplayScale, CommandLineScale) {
    struct Case {
        std::vector<const char*> args;  // after the program name
        bool ok;                        // accepted
        int scale;                      // 0 = auto
    } cases[] = {
        {{"vandrel"}, true, 0},
        {{"vandrel", "--scale", "auto"}, true, 0},
        {{"vandrel", "-scale", "2"}, true, 2},
        {{"vandrel", "--scale", "8"}, true, 8},
        {{"vandrel", "--scale", "0"}, false, 0},
        {{"vandrel", "--scale", "9"}, false, 0},
        {{"vandrel", "--scale", "2x"}, false, 0},
        {{"vandrel", "--scale", ""}, false, 0},
        {{"vandrel", "--scale"}, false, 0},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_EQ(ParseCommandLine(static_cast<int>(c.args.size()), c.args.data(), &cl, &error), c.ok) << c.args.back();
        if (c.ok) {
            EXPECT_EQ(cl.scale, c.scale);
        } else {
            EXPECT_EQ(error.find('\n'), std::string::npos);
        }
    }
}
