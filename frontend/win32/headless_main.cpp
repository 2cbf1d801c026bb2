// vandrel-headless.exe: the headless driver built for Windows, the same run as
// `vandrel --headless` on Linux (same options, same trace and pixels), so a seed can be
// checked to make the same scene on both systems. It draws on the built-in test desktop
// and writes the snapshot with its own PNG writer.
#include <cstdio>
#include <memory>
#include <string>

#include "frontend/win32/png_writer.h"
#include "shell/command_line.h"
#include "shell/headless.h"

namespace {
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

bool Refuse(const char* text) {
    std::fprintf(stderr, "vandrel-headless: %s\n", text);
    return false;
}

bool Supported(const CommandLine& cl) {
    if (cl.mode != RunMode::Headless) return Refuse("only --headless runs here (the screen saver is vandrel.scr)");
    if (!cl.backdrop.empty()) return Refuse("--backdrop is not read on Windows; the test desktop is drawn");
    if (cl.scale > 1) return Refuse("--scale is not offered on Windows");
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    if (!TakeCommandLine(argc, argv, &cl)) return 2;
    if (!Supported(cl)) return 2;
    HeadlessHost host(cl.width, cl.height, cl.haveSeed ? cl.seed : 1);
    DrawTestDesktop(&host.screen);
    auto window = std::make_unique<SaverWindow>(&host);
    window->SetSettingOverrides(cl.overrides);
    window->ScreenSaverProc(WM_CREATE, 0, 0);
    if (!window->World()) {
        std::fprintf(stderr, "%s\n", NotEnoughMemoryMessage(cl.width, cl.height).c_str());
        return 1;
    }
    if (cl.demoFinale) StartDemoFinale(*window);
    std::FILE* trace = cl.trace.empty() ? nullptr : std::fopen(cl.trace.c_str(), "wb");
    if (!cl.trace.empty() && !trace) {
        std::fprintf(stderr, "vandrel-headless: cannot write trace '%s'\n", cl.trace.c_str());
        return 1;
    }
    for (long long t = 1; t <= cl.ticks; ++t) {
        host.Step(*window);
        if (trace) WriteTraceLine(trace, t, *window->World());
    }
    int status = 0;
    if (trace && std::fclose(trace) != 0) status = 1;
    if (!cl.snapshot.empty() && !WriteFile(cl.snapshot, EncodePng(host.screen))) {
        std::fprintf(stderr, "vandrel-headless: cannot write snapshot '%s'\n", cl.snapshot.c_str());
        status = 1;
    }
    window->ScreenSaverProc(WM_DESTROY, 0, 0);
    return status;
}
