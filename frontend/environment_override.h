// One environment variable set to a value of ours for a while: the user's own value (or
// its absence) comes back when the override ends, for whatever the program starts later.
#pragma once

#include <string>

class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const char* value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::string name;   // the variable
    bool had = false;   // it was set before
    std::string saved;  // its value then
};
