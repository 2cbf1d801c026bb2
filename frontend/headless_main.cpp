#include <cstdio>
#include <memory>

#include "frontend/front_ends.h"
#include "frontend/instance_seed.h"
#include "people/person.h"
#include "shell/headless.h"

int RunHeadless(const CommandLine& cl) {
    std::FILE* trace = nullptr;
    if (!cl.trace.empty()) {
        trace = std::fopen(cl.trace.c_str(), "w");
        if (!trace) {
            std::fprintf(stderr, "vandrel: cannot write trace '%s'\n", cl.trace.c_str());
            return 1;
        }
    }
    if (!cl.snapshot.empty()) {
        // Fail before running rather than after a long run.
        std::FILE* probe = std::fopen(cl.snapshot.c_str(), "ab");
        if (!probe) {
            std::fprintf(stderr, "vandrel: cannot write snapshot '%s'\n", cl.snapshot.c_str());
            if (trace) std::fclose(trace);
            return 1;
        }
        std::fclose(probe);
    }

    const uint32_t seed = cl.haveSeed ? cl.seed : InstanceSeedNow(0);
    HeadlessHost host(cl.width, cl.height, seed);
    if (!cl.backdrop.empty()) {
        std::string error;
        if (!LoadPicture(cl.backdrop, cl.width, cl.height, &host.screen, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            if (trace) std::fclose(trace);
            return 1;
        }
    } else {
        DrawTestDesktop(&host.screen);
    }

    auto window = std::make_unique<SaverWindow>(&host);
    window->SetSettingOverrides(cl.overrides);
    window->ScreenSaverProc(WM_CREATE, 0, 0);
    if (!window->World()) {
        std::fprintf(stderr, "vandrel: not enough memory for a %dx%d scene\n", cl.width, cl.height);
        if (trace) std::fclose(trace);
        return 1;
    }
    if (cl.demoFinale && window->World()) {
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
        if (trace && window->World()) WriteTraceLine(trace, t, *window->World());
    }
    int status = 0;
    if (trace && std::fclose(trace) != 0) {
        std::fprintf(stderr, "vandrel: cannot write trace '%s'\n", cl.trace.c_str());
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
