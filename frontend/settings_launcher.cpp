// `vandrel --config`: runs the settings dialog program in this process's place. The
// dialog lives in a program of its own so that the saver never maps GTK.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/front_ends.h"

namespace {

const char kDialogProgram[] = "vandrel-settings";

// The folder of the running program, from /proc/self/exe; empty when it cannot be read.
std::string OwnFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash) return {};
    return std::string(path, slash);
}

}  // namespace

int StartConfigDialog(char** argv) {
    std::string folder = OwnFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "vandrel: cannot find the settings dialog: /proc/self/exe: %s\n", std::strerror(errno));
        return 1;
    }
    // Installed: PREFIX/bin/vandrel and PREFIX/libexec/vandrel/vandrel-settings; built:
    // both side by side in the build folder.
    const std::string candidates[2] = {folder + "/../libexec/vandrel/" + kDialogProgram, folder + "/" + kDialogProgram};
    int lastError = ENOENT;
    for (const std::string& program : candidates) {
        if (access(program.c_str(), X_OK) != 0) {
            if (errno != ENOENT) lastError = errno;
            continue;
        }
        execv(program.c_str(), argv);
        lastError = errno;
        std::fprintf(stderr, "vandrel: cannot start the settings dialog %s: %s\n", program.c_str(),
                     std::strerror(lastError));
        return 1;
    }
    std::fprintf(stderr, "vandrel: cannot find the settings dialog %s beside %s: %s\n", kDialogProgram, folder.c_str(),
                 std::strerror(lastError));
    return 1;
}
