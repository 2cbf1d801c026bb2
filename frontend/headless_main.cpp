#include <cstdio>
#include <memory>

#include "frontend/core/block_scale.h"
#include "frontend/front_ends.h"
#include "frontend/core/instance_seed.h"
#include "frontend/core/start_picture.h"
#include "frontend/core/scale_choice.h"
#include "frontend/headless_pictures.h"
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

void ReportTraceFailure(const CommandLine& cl, const std::string& reason) {
    std::fprintf(stderr, "vandrel: cannot write trace '%s': %s\n", cl.trace.c_str(), reason.c_str());
}

// Opens the trace and checks the snapshot's path and the frames' folder, saying why one fails.
bool PrepareOutputs(const CommandLine& cl, OutputFile* trace, FrameSeries* frames) {
    std::string reason;
    if (!cl.trace.empty()) {
        OutputTarget target;
        if (!FindOutputTarget(cl.trace, false, &target, &reason) || !trace->Open(target, &reason)) {
            ReportTraceFailure(cl, reason);
            return false;
        }
    }
    if (!cl.snapshot.empty()) {
        OutputTarget target;
        if (!FindOutputTarget(cl.snapshot, false, &target, &reason)) {
            std::fprintf(stderr, "vandrel: cannot write snapshot '%s': %s\n", cl.snapshot.c_str(), reason.c_str());
            return false;
        }
    }
    if (!cl.frames.empty() && !frames->Start(cl.frames, cl.every, FirstFrameTick(cl), cl.ticks, &reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return false;
    }
    return true;
}

// The last frame as a PNG at the full --size.
bool WriteSnapshot(const CommandLine& cl, const Surface& screen, FullSizePicture& picture) {
    std::string error;
    OutputTarget target;
    if (!FindOutputTarget(cl.snapshot, false, &target, &error)) {
        error = "vandrel: cannot write '" + cl.snapshot + "': " + error;
    } else if (picture.Write(screen, target, cl.snapshot, &error)) {
        return true;
    }
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}
}  // namespace

int RunHeadless(const CommandLine& cl) {
    // Every output is checked before running rather than after a long run. The trace and
    // the snapshot leave nothing at a new path unless the run succeeds: the trace goes to
    // a temporary file beside its target (or straight into a device or pipe), the
    // snapshot is written at the end. Each frame appears whole as it comes, and a failure
    // keeps the frames before it.
    std::string reason;
    OutputFile trace;
    FrameSeries frames;
    if (!PrepareOutputs(cl, &trace, &frames)) return 1;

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
    FullSizePicture picture(cl.width, cl.height, scale);
    const auto frameFails = [&](long long t) {
        if (cl.frames.empty() || !frames.Due(t) || frames.Write(t, host.screen, picture, &reason)) return false;
        std::fprintf(stderr, "%s\n", reason.c_str());
        return true;
    };
    int status = frameFails(0) ? 1 : 0;  // tick 0 is the start picture
    for (long long t = 1; t <= cl.ticks && status == 0; ++t) {
        host.Step(*window);
        if (trace.Stream() && window->World()) WriteTraceLine(trace.Stream(), t, *window->World());
        if (frameFails(t)) status = 1;
    }
    if (status != 0) {
        trace.Abandon();
    } else if (trace.Stream() && !trace.Commit(&reason)) {
        ReportTraceFailure(cl, reason);
        status = 1;
    }
    if (status == 0 && !cl.snapshot.empty() && !WriteSnapshot(cl, host.screen, picture)) status = 1;
    window->ScreenSaverProc(WM_DESTROY, 0, 0);
    return status;
}
