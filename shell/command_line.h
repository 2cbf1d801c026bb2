// The program's command line. Both -option and --option are accepted (XScreenSaver 5
// passes one dash, 6 two).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/setting_overrides.h"

enum class RunMode {
    Window,      // an ordinary window
    FullScreen,  // the saver proper, closing on input
    Embedded,    // draws into an existing X11 window (--window-id, --root, XSCREENSAVER_WINDOW)
    LayerShell,  // Wayland: one layer surface per output (--layer-shell)
    Config,      // the configuration dialog
    Headless,    // in memory, without a display
    Help,
    Version,
};

struct CommandLine {
    RunMode mode = RunMode::Window;  // what to do
    std::string settingsFile;        // --settings FILE; empty = the per-user file
    std::string backdrop;            // --backdrop IMAGE; empty = the desktop
    bool haveSeed = false;           // --seed given
    uint32_t seed = 0;               // --seed S
    uint64_t windowId = 0;           // --window-id ID (0 with --root: the XSCREENSAVER_WINDOW or root window)
    bool root = false;               // --root
    int width = 0, height = 0;       // --size WxH (headless)
    long long ticks = 0;             // --ticks N (headless)
    std::string snapshot;            // --snapshot OUT.png (headless)
    std::string trace;               // --trace OUT.jsonl (headless)
    std::string frames;              // --frames DIR (headless): numbered pictures of the run
    long long every = 1;             // --every N (headless): a picture every N ticks
    long long framesFrom = -1;       // --frames-from T (headless): the first picture's tick; -1 = N
    bool demoFinale = false;         // --demo-finale (headless): start at once with the finale
    SettingOverrides overrides;      // --people, --sound, ...: this run's settings
    bool fps = false;                // -fps: a frame-rate line in a corner of the window
    int scale = 0;                   // --scale N (1 to 8); 0 = auto (headless: 1)
};

// Parses argv. On a bad argument returns false and sets error to a one-line message.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error);

// A program's start: parses the command line, says on standard error why a bad one is
// refused (the program then exits 2), and points the settings store at --settings.
bool TakeCommandLine(int argc, const char* const* argv, CommandLine* out);

// An X window id in decimal or 0x hex, 1 to 0xFFFFFFFF (--window-id, XSCREENSAVER_WINDOW).
bool ParseWindowId(const char* text, uint64_t* id);

// The most pictures one headless run may write with --frames.
constexpr long long kMaxFrameFiles = 5000;
// The tick of the first --frames picture, and how many the run writes: ticks T, T + N,
// T + 2N, ... up to --ticks.
long long FirstFrameTick(const CommandLine& cl);
long long FrameCount(const CommandLine& cl);

// The --help text, one line per option.
const char* UsageText();

// Every option's name, without dashes, in --help order.
std::vector<std::string> OptionNames();
