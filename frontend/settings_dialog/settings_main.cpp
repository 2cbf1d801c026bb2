// The settings dialog as its own small program. `vandrel --config` starts it with its
// own command line, so the saver itself never loads GTK and its libraries.
#include <cstdio>

#include "frontend/front_ends.h"
#include "frontend/core/session_bus.h"
#include "shell/standard_streams.h"

int main(int argc, char** argv) {
    ReopenClosedStandardStreams();
    CommandLine cl;
    if (!TakeCommandLine(argc, argv, &cl)) return 2;
    KeepOffNewSessionBuses();
    return RunConfigDialog(cl);
}
