// The layer-shell saver's rules apart from Wayland itself: how an output's size and scale
// become its buffer and scene, which outputs it covers, and which input ends it.
#include <gtest/gtest.h>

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
}  // namespace
