#include <cstdio>

#include <cstdlib>

#include "frontend/front_ends.h"
#include "frontend/wayland/layer_shell_saver.h"
#include "shell/standard_streams.h"

int main(int argc, char** argv) {
    ReopenClosedStandardStreams();
    CommandLine cl;
    if (!TakeCommandLine(argc, argv, &cl)) return 2;
    switch (cl.mode) {
    case RunMode::Help: std::fputs(UsageText(), stdout); return 0;
    case RunMode::Version: std::printf("vandrel %s\n", VANDREL_VERSION); return 0;
    case RunMode::Headless: return RunHeadless(cl);
    case RunMode::Config: return StartConfigDialog(argv);
    case RunMode::LayerShell: {
        const int status = RunLayerShell(cl, false);
        return status == kNoLayerShell ? 1 : status;
    }
    case RunMode::FullScreen:
        // In a Wayland session the layer shell covers every output where the compositor has it.
        if (LayerShellWanted(std::getenv("WAYLAND_DISPLAY"), std::getenv("WAYLAND_SOCKET"),
                             std::getenv("SDL_VIDEODRIVER"))) {
            const int status = RunLayerShell(cl, true);
            if (status != kNoLayerShell) return status;
        }
        return RunSaverWindow(cl);
    default: return RunSaverWindow(cl);
    }
}
