#include <cstdio>
#include <memory>

#include "frontend/front_ends.h"
#include "frontend/instance_seed.h"
#include "people/person.h"
#include "shell/headless.h"
#include "shell/output_file.h"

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
    HeadlessHost host(cl.width, cl.height, seed);
    if (host.screen.Width() != cl.width || host.screen.Height() != cl.height) {
        std::fprintf(stderr, "%s\n", NotEnoughMemoryMessage(cl.width, cl.height).c_str());
        return 1;
    }
    if (!cl.backdrop.empty()) {
        std::string error;
        if (!LoadPicture(cl.backdrop, cl.width, cl.height, &host.screen, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    } else {
        DrawTestDesktop(&host.screen);
    }

    auto window = std::make_unique<SaverWindow>(&host);
    window->SetSettingOverrides(cl.overrides);
    window->ScreenSaverProc(WM_CREATE, 0, 0);
    if (!window->World()) {
        std::fprintf(stderr, "%s\n", NotEnoughMemoryMessage(cl.width, cl.height).c_str());
        return 1;
    }
    if (cl.demoFinale) {
        // A finale round in which every newcomer sides with tribe 1: the other tribes are
        // left with their Shamans alone, lose them, and tribe 1 walks the word.
        CWorld& world = *window->World();
        world.round11 = 0;
        for (CPerson* p : world.people)
            if (p && p->kind != kKindShaman) p->tribe = 1;
        window->ScreenSaverProc(WM_TIMER, kArmageddonTimerId, 0);
    }
    for (long long t = 1; t <= cl.ticks; ++t) {
        host.Step(*window);
        if (trace.Stream() && window->World()) WriteTraceLine(trace.Stream(), t, *window->World());
    }
    int status = 0;
    if (trace.Stream() && !trace.Commit(&reason)) {
        std::fprintf(stderr, "vandrel: cannot write trace '%s': %s\n", cl.trace.c_str(), reason.c_str());
        status = 1;
    }
    if (!cl.snapshot.empty()) {
        std::string error;
        if (!SavePng(host.screen, cl.snapshot, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
        }
    }
    window->ScreenSaverProc(WM_DESTROY, 0, 0);
    return status;
}
