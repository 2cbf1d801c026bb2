// The layer-shell saver's rules apart from Wayland itself: how an output's size and scale
// become its buffer and scene, which outputs it covers, and which input ends it.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "frontend/wayland/layer_shell_policy.h"
#include "frontend/wayland/output_scene.h"

namespace {
struct SceneCase {
    const char* name;
    OutputSceneQuestion q;
    OutputScenePlan want;
};

TEST(OutputScene, SizeAndScaleToBufferAndScene) {
    const SceneCase cases[] = {
        {"plain 1920x1080", {1920, 1080, 1, 0, 0}, {1, 1920, 1080, 1, 1920, 1080}},
        {"HiDPI scale 2: people keep their size", {1920, 1080, 2, 0, 0}, {2, 3840, 2160, 2, 1920, 1080}},
        {"fractional 1.5 rounds to 2", {1280, 720, 2, 180, 0}, {2, 2560, 1440, 2, 1280, 720}},
        {"fractional 1.25 rounds to 1", {1536, 864, 2, 150, 0}, {1, 1536, 864, 1, 1536, 864}},
        {"fractional 1.75 rounds to 2", {1097, 617, 2, 210, 0}, {2, 2194, 1234, 2, 1097, 617}},
        {"--scale 3 on a plain output", {1920, 1080, 1, 0, 3}, {1, 1920, 1080, 3, 640, 360}},
        {"--scale 1 on a scale-2 output", {1280, 800, 2, 0, 1}, {2, 2560, 1600, 1, 2560, 1600}},
        {"the 320x200 floor lowers --scale", {800, 600, 1, 0, 4}, {1, 800, 600, 2, 400, 300}},
        {"a small output keeps scale 1", {300, 150, 1, 0, 0}, {1, 300, 150, 1, 300, 150}},
        {"a huge output scale is capped", {640, 400, 12, 0, 0}, {8, 5120, 3200, 8, 640, 400}},
        {"an unconfigured size counts as 1", {0, 0, 1, 0, 0}, {1, 1, 1, 1, 1, 1}},
        {"uneven buffer sizes round down", {1001, 701, 1, 0, 2}, {1, 1001, 701, 2, 500, 350}},
    };
    for (const SceneCase& c : cases) {
        const OutputScenePlan p = PlanOutputScene(c.q);
        EXPECT_EQ(p.bufferScale, c.want.bufferScale) << c.name;
        EXPECT_EQ(p.bufferWidth, c.want.bufferWidth) << c.name;
        EXPECT_EQ(p.bufferHeight, c.want.bufferHeight) << c.name;
        EXPECT_EQ(p.sceneScale, c.want.sceneScale) << c.name;
        EXPECT_EQ(p.sceneWidth, c.want.sceneWidth) << c.name;
        EXPECT_EQ(p.sceneHeight, c.want.sceneHeight) << c.name;
    }
}

TEST(LayerShellStart, LockerContractAndOutputs) {
    const std::vector<std::string> two = {"DP-1", "HDMI-A-1"};
    const LayerShellStart own = LayerShellStartFrom(nullptr, "DP-1");
    EXPECT_FALSE(own.hostedByLocker);
    EXPECT_TRUE(CoversOutput(own, "DP-1", two));
    EXPECT_TRUE(CoversOutput(own, "HDMI-A-1", two));

    const LayerShellStart hosted = LayerShellStartFrom("5", "HDMI-A-1");
    EXPECT_TRUE(hosted.hostedByLocker);
    EXPECT_FALSE(CoversOutput(hosted, "DP-1", two));
    EXPECT_TRUE(CoversOutput(hosted, "HDMI-A-1", two));
    // A locker connection that shows one output: that one, whatever it is called.
    EXPECT_TRUE(CoversOutput(hosted, "", {""}));
    // Without a name, every output the locker's connection shows.
    EXPECT_TRUE(CoversOutput(LayerShellStartFrom("5", nullptr), "DP-1", two));
    EXPECT_FALSE(LayerShellStartFrom("", "DP-1").hostedByLocker);
}

TEST(LayerInputRule, WhatEndsTheSaver) {
    LayerInputRule own(false);
    EXPECT_TRUE(own.KeyPressed());
    EXPECT_TRUE(own.ButtonPressed());
    EXPECT_FALSE(own.PointerAt(0, 512, 384));  // where it first shows: the start
    EXPECT_FALSE(own.PointerAt(0, 515, 380));  // a nudge
    EXPECT_TRUE(own.PointerAt(0, 542, 384));   // a 30 px move

    LayerInputRule crossing(false);
    EXPECT_FALSE(crossing.PointerAt(1, 10, 10));
    EXPECT_TRUE(crossing.PointerAt(0, 1020, 10));  // onto the next output

    LayerInputRule hosted(true);
    EXPECT_FALSE(hosted.KeyPressed());
    EXPECT_FALSE(hosted.ButtonPressed());
    EXPECT_FALSE(hosted.PointerAt(0, 0, 0));
    EXPECT_FALSE(hosted.PointerAt(0, 500, 500));
    EXPECT_FALSE(hosted.PointerAt(1, 0, 0));
}
// The pointer measured across outputs in the compositor's layout.
struct PointerStep {
    int surface;  // the surface (output) the pointer is on
    int x, y;     // surface-local, logical units
    bool closes;  // what the rule should answer
};
struct LayoutCase {
    const char* name;
    std::vector<std::pair<int, LayoutPosition>> places;  // the outputs whose place is known
    std::vector<PointerStep> steps;
};

TEST(LayerInputRule, PointerMeasuredInTheLayout) {
    // 1024x768 at the origin with another output on its right (the seam at x 1024).
    const std::vector<std::pair<int, LayoutPosition>> sideBySide = {{0, {0, 0}}, {1, {1024, 0}}};
    const LayoutCase cases[] = {
        {"a 3 px nudge across the seam stays", sideBySide, {{0, 1023, 300, false}, {1, 2, 300, false}}},
        {"30 px from the start across the seam closes",
         sideBySide,
         {{0, 1023, 300, false}, {1, 2, 300, false}, {1, 29, 300, true}}},
        {"a jump deep into the other output closes", sideBySide, {{0, 1023, 300, false}, {1, 700, 300, true}}},
        {"first seen on the right-hand output, nudged back left",
         sideBySide,
         {{1, 1, 300, false}, {0, 1020, 302, false}, {0, 1015, 300, true}}},
        {"back on the first output, measured from the start",
         sideBySide,
         {{0, 1023, 300, false}, {1, 3, 300, false}, {0, 1022, 305, false}, {0, 1023, 307, true}}},
        {"the other output's place unknown: crossing closes",
         {{0, {0, 0}}},
         {{0, 1023, 300, false}, {1, 2, 300, true}}},
        {"the first output's place unknown: crossing closes",
         {{1, {1024, 0}}},
         {{0, 1023, 300, false}, {1, 2, 300, true}}},
        // 1920x1080, with a 1280x1024 output below it, 320 px in.
        {"one below the other: a nudge down across stays, sideways closes",
         {{0, {0, 0}}, {1, {320, 1080}}},
         {{0, 800, 1078, false}, {1, 480, 2, false}, {1, 490, 2, true}}},
        // A 1280x1024 output to the left of and above the main one.
        {"a negative position: a nudge up-left across stays, further closes",
         {{0, {0, 0}}, {1, {-1280, -224}}},
         {{0, 1, 300, false}, {1, 1278, 525, false}, {1, 1270, 524, true}}},
        {"a negative position: the far side of the other output closes",
         {{0, {0, 0}}, {1, {-1280, -224}}},
         {{0, 1, 300, false}, {1, 3, 525, true}}},
    };
    for (const LayoutCase& c : cases) {
        LayerInputRule rule(false);
        const LayerInputRule::PlaceOf placeOf = [&c](int surface) -> std::optional<LayoutPosition> {
            for (const auto& [known, position] : c.places)
                if (known == surface) return position;
            return std::nullopt;
        };
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const PointerStep& p = c.steps[i];
            EXPECT_EQ(rule.PointerAt(p.surface, p.x, p.y, placeOf), p.closes) << c.name << ", step " << i;
        }
    }
}

TEST(LayerInputRule, PlacesThatComeLateChangeOrGo) {
    std::map<int, LayoutPosition> places;  // what the compositor has told so far
    const LayerInputRule::PlaceOf placeOf = [&places](int surface) -> std::optional<LayoutPosition> {
        const auto found = places.find(surface);
        if (found == places.end()) return std::nullopt;
        return found->second;
    };
    LayerInputRule rule(false);
    EXPECT_FALSE(rule.PointerAt(0, 500, 765, placeOf));  // seen before any place was told
    places = {{0, {0, 0}}, {1, {1024, 0}}};
    // The layout changed: the second output now sits below the first. Its new place
    // counts, not the old one (by which this would be 500 px away).
    places[1] = {0, 768};
    EXPECT_FALSE(rule.PointerAt(1, 502, 1, placeOf));
    places.erase(1);  // the output went: back to the crossing rule
    EXPECT_TRUE(rule.PointerAt(1, 502, 1, placeOf));

    places = {{0, {0, 0}}, {1, {1024, 0}}};
    LayerInputRule hosted(true);
    EXPECT_FALSE(hosted.PointerAt(0, 1023, 300, placeOf));
    EXPECT_FALSE(hosted.PointerAt(1, 500, 300, placeOf));
}
}  // namespace
