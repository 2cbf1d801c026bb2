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
    switch (cl.mode) {
    case RunMode::Help: std::fputs(UsageText(), stdout); return 0;
    case RunMode::Version: std::printf("vandrel %s\n", VANDREL_VERSION); return 0;
    case RunMode::Headless: return RunHeadless(cl);
    case RunMode::Config: return StartConfigDialog(argv);
    default: return RunSaverWindow(cl);
    }
}
