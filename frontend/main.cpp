#include <cstdio>

#include "frontend/front_ends.h"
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
    default: return RunSaverWindow(cl);
    }
}
