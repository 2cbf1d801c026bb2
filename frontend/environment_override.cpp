#include "frontend/environment_override.h"

#include <cstdlib>

EnvironmentOverride::EnvironmentOverride(const char* n, const char* value) : name(n) {
    if (const char* own = std::getenv(n)) {
        had = true;
        saved = own;
    }
    setenv(n, value, 1);
}

EnvironmentOverride::~EnvironmentOverride() {
    if (had) {
        setenv(name.c_str(), saved.c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}
