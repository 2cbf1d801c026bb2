// Peak memory of a headless run: the saver window on memory surfaces, run for a number
// of ticks, then the process's high-water resident size from /proc/self/status.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "shell/headless.h"

int main(int argc, char** argv) {
    const int w = argc > 1 ? std::atoi(argv[1]) : 1920;
    const int h = argc > 2 ? std::atoi(argv[2]) : 1080;
    const int ticks = argc > 3 ? std::atoi(argv[3]) : 6000;
    {
        HeadlessHost host(w, h, 1);
        DrawTestDesktop(&host.screen);
        auto window = std::make_unique<SaverWindow>(&host);
        window->ScreenSaverProc(WM_CREATE, 0, 0);
        for (int t = 0; t < ticks; ++t) host.Step(*window);
        window->ScreenSaverProc(WM_DESTROY, 0, 0);
    }
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            long kb = std::atol(line + 6);
            std::printf("PeakMemory/headless/%dx%d: %.1f MB (%ld kB) after %d ticks\n", w, h, kb / 1024.0, kb, ticks);
        }
    }
    if (status) std::fclose(status);
    return 0;
}
