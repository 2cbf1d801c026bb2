// The settings dialog as its own small program. `vandrel --config` starts it with its
// own command line, so the saver itself never loads GTK and its libraries.
#include <cstdio>

#include "frontend/front_ends.h"
#include "shell/settings_store.h"

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(argc, argv, &cl, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!cl.settingsFile.empty()) SetSettingsFileOverride(cl.settingsFile);
    return RunConfigDialog(cl);
}
