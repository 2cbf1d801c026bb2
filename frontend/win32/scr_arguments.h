// The screen saver's command line, as Windows starts a .scr: /s full screen, /p HWND
// (or /p:HWND) a preview inside that window, /c (or /c:HWND) the settings owned by
// that window; no argument is the settings too. Letters in either case, after '/' or '-'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ScrMode {
    FullScreen,  // /s: the saver proper
    Preview,     // /p HWND: drawn into a child of the preview window, never closed by input
    Configure,   // /c[:HWND] or nothing: the configuration dialog
    Quit,        // anything else (/a, a typo): exit quietly
};

struct ScrArguments {
    ScrMode mode = ScrMode::Configure;
    uint64_t window = 0;  // the preview window, or the settings' owner; 0 = none
};

// The arguments after the program's name.
ScrArguments ParseScrArguments(const std::vector<std::string>& args);
