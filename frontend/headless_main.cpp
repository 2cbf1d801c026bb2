#include <cstdio>
#include <memory>

#include "frontend/core/block_scale.h"
#include "frontend/front_ends.h"
#include "frontend/core/instance_seed.h"
#include "frontend/core/start_picture.h"
#include "frontend/core/scale_choice.h"
#include "shell/headless.h"
#include "shell/output_file.h"

namespace {
// The start picture on the scene's screen, as every host paints it: the backdrop, else
// the built-in test desktop drawn at the full size (reduced when the scene is scaled, as
// a real desktop would be). Says why it fails.
bool PaintStart(const CommandLine& cl, Surface* screen) {
    StartPicture picture;
    if (!cl.backdrop.empty()) {
        picture.SetBackdrop(cl.backdrop, LoadPicture);
    } else {
        Surface full;
        if (!full.TryResize(cl.width, cl.height)) {
            std::fprintf(stderr, "%s\n", NotEnoughMemoryMessage(cl.width, cl.height).c_str());
            return false;
        }
        DrawTestDesktop(&full);
        picture.SetDesktop(std::move(full));
    }
    std::string error;
    if (picture.Paint(screen->Width(), screen->Height(), screen, &error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

// The last frame as a PNG at the full --size: with a scale, each scene pixel an N x N block.
bool WriteSnapshot(const CommandLine& cl, int scale, const Surface& screen) {
    const int sceneW = screen.Width(), sceneH = screen.Height();
    std::string error;
    Surface blocks;
    if (scale > 1) {
        if (!blocks.TryResize(cl.width, cl.height)) {
            std::fprintf(stderr, "%s\n", NotEnoughMemoryMessage(cl.width, cl.height).c_str());
            return false;
        }
        const PixelTarget target{reinterpret_cast<uint8_t*>(blocks.Pixels()), cl.width * 4, cl.width, cl.height,
                                 PixelPacking::FromMasks(4, 0x0000FF, 0x00FF00, 0xFF0000)};
        CopyScaled(screen, {0, 0, sceneW, sceneH}, scale, target);
    }
    if (!SavePng(scale > 1 ? blocks : screen, cl.snapshot, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}
}  // namespace

int RunHeadless(const CommandLine& cl) {
    // Both outputs are checked before running rather than after a long run, and neither
    // leaves anything at a new path unless the run succeeds: the trace goes to a
    // temporary file beside its target (or straight into a device or pipe), the snapshot
    // is written at the end.
    std::string reason;
    OutputFile trace;
    if (!cl.trace.empty()) {
        OutputTarget target;
        if (!FindOutputTarget(cl.trace, false, &target, &reason) || !trace.Open(target, &reason)) {
            std::fprintf(stderr, "vandrel: cannot write trace '%s': %s\n", cl.trace.c_str(), reason.c_str());
            return 1;
        }
    }
    if (!cl.snapshot.empty()) {
        OutputTarget target;
        if (!FindOutputTarget(cl.snapshot, false, &target, &reason)) {
            std::fprintf(stderr, "vandrel: cannot write snapshot '%s': %s\n", cl.snapshot.c_str(), reason.c_str());
            return 1;
        }
    }

    const uint32_t seed = cl.haveSeed ? cl.seed : InstanceSeedNow(0);
    // With --scale N the scene runs at the size divided by N and the snapshot shows it
    // as N x N blocks at the full size; without it the scene is the full size.
    const int scale = cl.scale > 0 ? cl.scale : 1;
    const int sceneW = LogicalLength(cl.width, scale), sceneH = LogicalLength(cl.height, scale);
    HeadlessHost host(sceneW, sceneH, seed);
    if (host.screen.Width() != sceneW || host.screen.Height() != sceneH) {
        std::fprintf(stderr, "%s\n", NotEnoughMemoryMessage(sceneW, sceneH).c_str());
        return 1;
    }
    if (!PaintStart(cl, &host.screen)) return 1;

    auto window = std::make_unique<SaverWindow>(&host);
    window->SetSettingOverrides(cl.overrides);
    window->ScreenSaverProc(WM_CREATE, 0, 0);
    if (!window->World()) {
        std::fprintf(stderr, "%s\n", NotEnoughMemoryMessage(sceneW, sceneH).c_str());
        return 1;
    }
    if (cl.demoFinale) StartDemoFinale(*window);
    for (long long t = 1; t <= cl.ticks; ++t) {
        host.Step(*window);
        if (trace.Stream() && window->World()) WriteTraceLine(trace.Stream(), t, *window->World());
    }
    int status = 0;
    if (trace.Stream() && !trace.Commit(&reason)) {
        std::fprintf(stderr, "vandrel: cannot write trace '%s': %s\n", cl.trace.c_str(), reason.c_str());
        status = 1;
    }
    if (!cl.snapshot.empty() && !WriteSnapshot(cl, scale, host.screen)) status = 1;
    window->ScreenSaverProc(WM_DESTROY, 0, 0);
    return status;
}
