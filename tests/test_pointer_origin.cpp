// The full-screen saver's close-on-move rule: where it measures from on each video
// driver, and how far a pointer may drift.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/core/input_policy.h"
#include "frontend/core/pointer_origin.h"

namespace {
struct Point {
    int x, y;
};

// One start: the driver, what its global query answers when the saver starts, and the
// positions the window then sees, in order.
struct OriginCase {
    const char* name;
    const char* driver;
    Point globalQuery;
    std::vector<Point> seen;
    int closesAt;  // index in seen of the position that ends the saver; -1: none does
};

// Runs the rule as the saver does: the global query is taken only where it is true.
int FirstClosingPosition(const OriginCase& c) {
    InputPolicy policy(SaverMode::FullScreen);
    if (GlobalPointerQueryIsTrue(c.driver)) policy.SetPointerOrigin(c.globalQuery.x, c.globalQuery.y);
    for (size_t i = 0; i < c.seen.size(); ++i) {
        InputEvent move;
        move.kind = InputEvent::Kind::PointerMove;
        move.x = c.seen[i].x;
        move.y = c.seen[i].y;
        if (policy.Closes(move)) return static_cast<int>(i);
    }
    return -1;
}

TEST(PointerOrigin, FirstPositionsAndMovesPerDriver) {
    const OriginCase cases[] = {
        // Wayland answers (0,0) for a pointer parked mid-screen: the entering position is the start.
        {"wayland parked in the middle", "wayland", {0, 0}, {{512, 384}}, -1},
        {"wayland still pointer seen again", "wayland", {0, 0}, {{512, 384}, {512, 384}, {512, 384}}, -1},
        {"wayland nudge within tolerance", "wayland", {0, 0}, {{512, 384}, {518, 378}, {506, 390}}, -1},
        {"wayland 30 px move", "wayland", {0, 0}, {{512, 384}, {542, 384}}, 1},
        {"wayland 7 px down", "wayland", {0, 0}, {{512, 384}, {512, 391}}, 1},
        {"wayland slow drift adds up", "wayland", {0, 0}, {{100, 100}, {103, 100}, {106, 100}, {109, 100}}, 3},
        {"wayland pointer entering at the origin", "wayland", {700, 500}, {{0, 0}, {3, 3}, {0, 30}}, 2},
        {"kmsdrm is not X11 either", "KMSDRM", {0, 0}, {{640, 360}, {640, 362}}, -1},
        // On X11 the query is the truth: a pointer first seen far from it has moved.
        {"x11 parked in the middle", "x11", {512, 384}, {{512, 384}, {515, 386}}, -1},
        {"x11 first position away from the start", "x11", {512, 384}, {{542, 384}}, 0},
        {"x11 pointer at the corner", "x11", {0, 0}, {{0, 0}, {6, 6}, {7, 0}}, 2},
        {"no positions at all", "wayland", {0, 0}, {}, -1},
    };
    for (const OriginCase& c : cases) EXPECT_EQ(FirstClosingPosition(c), c.closesAt) << c.name;
}

TEST(PointerOrigin, KeyboardGrabAndGlobalQueryOnlyOnX11) {
    EXPECT_TRUE(AskKeyboardGrab("x11"));
    EXPECT_FALSE(AskKeyboardGrab("wayland"));
    EXPECT_FALSE(AskKeyboardGrab(""));
    EXPECT_TRUE(GlobalPointerQueryIsTrue("x11"));
    EXPECT_FALSE(GlobalPointerQueryIsTrue("wayland"));
}
}  // namespace
