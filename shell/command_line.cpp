#include "shell/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/setting_table.h"
#include "shell/settings_store.h"

namespace {
// Whole numbers are digits only: no sign, no leading space (strtoull would accept both
// and wrap a huge negative number to a small positive one).
bool ParseUnsigned(const char* text, int base, uint64_t max, uint64_t* out) {
    if (!text || !*text) return false;
    const bool digit =
        base == 16 ? std::isxdigit(static_cast<unsigned char>(*text)) != 0 : (*text >= '0' && *text <= '9');
    if (!digit) return false;
    // strtoull signals overflow through errno and does not clear it on success, so a stale value
    // would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, base);
    // The whole text must be consumed, so "12a" is refused. *out is written only after this test.
    if (errno != 0 || *end != '\0' || v > max) return false;
    *out = v;
    return true;
}

// Splits at the first 'x': "800x600" gives "800" and "600", while "800x600x2" fails because
// "600x2" is not a whole number. The bound of 100000 keeps the casts to int lossless; the size
// option applies its own tighter range afterwards.
bool ParseSize(const char* text, int* w, int* h) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string a(text, x - text);
    uint64_t wv = 0, hv = 0;
    if (!ParseUnsigned(a.c_str(), 10, 100000, &wv) || !ParseUnsigned(x + 1, 10, 100000, &hv)) return false;
    *w = static_cast<int>(wv);
    *h = static_cast<int>(hv);
    return true;
}

// What parsing keeps beside the command line itself.
struct ParseState {
    CommandLine* cl;         // being filled
    bool modeSet = false;    // a mode option was seen
    bool haveTicks = false;  // --ticks was seen
    bool haveEvery = false;  // --every was seen
    const char* option;      // the option as typed, for messages
    std::string* error;      // the message when an option is refused

    // "--window --root" keeps Window, while "--window --help" becomes Help, and a later --window
    // does not undo that. Between help and version the later one wins.
    void SetMode(RunMode m) {
        // Help and version win over everything; otherwise the first mode given counts.
        if (m == RunMode::Help || m == RunMode::Version || !modeSet) cl->mode = m;
        modeSet = true;
    }
    // Returns false so that an apply function can store the message and report failure in one
    // return statement.
    bool Refuse(const std::string& message) {
        *error = "vandrel: " + message;
        return false;
    }
};

// One option: its name (typed after one or two dashes), what it takes, and what it does.
struct Option {
    const char* name;   // without the dashes
    // Also decides whether the parser takes the next argument. "visual" names a value for that
    // reason: its argument must be consumed even though it is ignored, or it would be parsed as an
    // option.
    const char* value;  // the value's name in --help; null for an option without one
    const char* help;   // its --help line; null for a short spelling of the option before it
    // Returns false to stop parsing, after setting the message through Refuse. The value is an
    // empty string for options that take none.
    bool (*apply)(ParseState& st, const char* value);
};

// An empty name is refused because TakeCommandLine reads an empty settingsFile as no file given.
bool FileName(ParseState& st, const char* v, std::string* into) {
    if (!*v) return st.Refuse(std::string(st.option) + " needs a file name, not an empty one");
    *into = v;
    return true;
}

// A setting from the command line, in the dialog's range.
bool SettingValue(ParseState& st, const char* v, int index) {
    const SettingRow& row = kSettingTable[index];
    uint64_t n = 0;
    if (!ParseUnsigned(v, 10, static_cast<uint64_t>(row.maximum), &n) || n < static_cast<uint64_t>(row.minimum))
        return st.Refuse(std::string(st.option) + " takes a whole number from " + std::to_string(row.minimum) +
                         " to " + std::to_string(row.maximum) + ", not '" + v + "'");
    st.cl->overrides.Set(index, static_cast<int32_t>(n));
    return true;
}

const Option kOptions[] = {
    {"fullscreen", nullptr, "run as the screen saver, covering the whole desktop",
     [](ParseState& st, const char*) {
         st.SetMode(RunMode::FullScreen);
         return true;
     }},
    {"layer-shell", nullptr, "Wayland (sway, KDE Plasma): the saver over every output, as layer surfaces",
     [](ParseState& st, const char*) {
         st.SetMode(RunMode::LayerShell);
         return true;
     }},
    {"window", nullptr, "run in an ordinary window (the default; Escape or q closes it)",
     [](ParseState& st, const char*) {
         st.SetMode(RunMode::Window);
         return true;
     }},
    {"window-id", "ID", "draw into an existing X11 window (decimal or 0x hex)",
     [](ParseState& st, const char* v) {
         uint64_t id = 0;
         if (!ParseWindowId(v, &id)) return st.Refuse("bad window id '" + std::string(v) + "'");
         st.cl->windowId = id;
         st.SetMode(RunMode::Embedded);
         return true;
     }},
    {"root", nullptr, "draw into XSCREENSAVER_WINDOW, or the root window",
     [](ParseState& st, const char*) {
         st.SetMode(RunMode::Embedded);
         st.cl->root = true;
         return true;
     }},
    {"config", nullptr, "open the settings dialog",
     [](ParseState& st, const char*) {
         st.SetMode(RunMode::Config);
         return true;
     }},
    {"headless", nullptr, "run in memory without a display (needs --size and --ticks)",
     [](ParseState& st, const char*) {
         st.SetMode(RunMode::Headless);
         return true;
     }},
    {"size", "WxH", "(headless) the scene's size, each side 1 to 16384",
     [](ParseState& st, const char* v) {
         CommandLine& cl = *st.cl;
         if (!ParseSize(v, &cl.width, &cl.height) || cl.width < 1 || cl.height < 1 || cl.width > 16384 ||
             cl.height > 16384)
             return st.Refuse("bad size '" + std::string(v) + "' (want WIDTHxHEIGHT, each 1 to 16384)");
         return true;
     }},
    {"ticks", "N", "(headless) run N ticks of 30 ms",
     [](ParseState& st, const char* v) {
         uint64_t n = 0;
         if (!ParseUnsigned(v, 10, 1000000000ull, &n))
             return st.Refuse("bad tick count '" + std::string(v) + "' (want 0 to 1000000000)");
         st.cl->ticks = static_cast<long long>(n);
         st.haveTicks = true;
         return true;
     }},
    {"snapshot", "OUT.png", "(headless) write the last frame as a PNG picture",
     [](ParseState& st, const char* v) { return FileName(st, v, &st.cl->snapshot); }},
    {"trace", "OUT.jsonl", "(headless) write one JSON line per tick",
     [](ParseState& st, const char* v) { return FileName(st, v, &st.cl->trace); }},
    {"frames", "DIR", "(headless) write every Nth frame to DIR as frame-TICK.png",
     [](ParseState& st, const char* v) {
         if (!*v) return st.Refuse(std::string(st.option) + " needs a folder name, not an empty one");
         st.cl->frames = v;
         return true;
     }},
    {"every", "N", "(headless) with --frames: a frame every N ticks (default 1)",
     [](ParseState& st, const char* v) {
         uint64_t n = 0;
         if (!ParseUnsigned(v, 10, 1000000000ull, &n) || n < 1)
             return st.Refuse("bad frame interval '" + std::string(v) + "' (want 1 to 1000000000)");
         st.cl->every = static_cast<long long>(n);
         st.haveEvery = true;
         return true;
     }},
    {"frames-from", "T", "(headless) with --frames: the first frame at tick T, 0 the start (default N)",
     [](ParseState& st, const char* v) {
         uint64_t n = 0;
         if (!ParseUnsigned(v, 10, 1000000000ull, &n))
             return st.Refuse("bad first frame '" + std::string(v) + "' (want a tick from 0 to 1000000000)");
         st.cl->framesFrom = static_cast<long long>(n);
         return true;
     }},
    {"demo-finale", nullptr, "(headless) begin with an Armageddon won by one tribe, to watch the finale",
     [](ParseState& st, const char*) {
         st.cl->demoFinale = true;
         return true;
     }},
    {"settings", "FILE", "use this settings file",
     [](ParseState& st, const char* v) { return FileName(st, v, &st.cl->settingsFile); }},
    {"backdrop", "IMAGE", "use this picture (PNG, JPEG or BMP) as the desktop",
     [](ParseState& st, const char* v) { return FileName(st, v, &st.cl->backdrop); }},
    {"seed", "S", "seed the random source with S (0 to 4294967295)",
     [](ParseState& st, const char* v) {
         uint64_t s = 0;
         if (!ParseUnsigned(v, 10, 0xFFFFFFFFull, &s))
             return st.Refuse("bad seed '" + std::string(v) + "' (want 0 to 4294967295)");
         st.cl->seed = static_cast<uint32_t>(s);
         st.cl->haveSeed = true;
         return true;
     }},
};

// After the settings' own options in --help: how the saver is shown, and the rest.
const Option kLaterOptions[] = {
    {"scale", "N|auto", "show each scene pixel as N x N screen pixels, 1 to 8 (default auto)",
     [](ParseState& st, const char* v) {
         uint64_t n = 0;
         if (std::strcmp(v, "auto") == 0) {
             st.cl->scale = 0;
         } else if (ParseUnsigned(v, 10, 8, &n) && n >= 1) {
             st.cl->scale = static_cast<int>(n);
         } else {
             return st.Refuse("bad scale '" + std::string(v) + "' (want 1 to 8, or auto)");
         }
         return true;
     }},
    {"fps", nullptr, "show frames per second and CPU load in a corner",
     [](ParseState& st, const char*) {
         st.cl->fps = true;
         return true;
     }},
    {"no-fps", nullptr, "do not show the frame rate (the default)",
     [](ParseState& st, const char*) {
         st.cl->fps = false;
         return true;
     }},
    {"install", nullptr, "accepted for XScreenSaver; changes nothing", [](ParseState&, const char*) { return true; }},
    {"noinstall", nullptr, "accepted for XScreenSaver; changes nothing", [](ParseState&, const char*) { return true; }},
    {"visual", "NAME", "accepted for XScreenSaver; changes nothing", [](ParseState&, const char*) { return true; }},
    {"mono", nullptr, "accepted for XScreenSaver; changes nothing", [](ParseState&, const char*) { return true; }},
    {"help", nullptr, "show this help (also -h)",
     [](ParseState& st, const char*) {
         st.SetMode(RunMode::Help);
         return true;
     }},
    {"h", nullptr, nullptr,
     [](ParseState& st, const char*) {
         st.SetMode(RunMode::Help);
         return true;
     }},
    {"version", nullptr, "show the version",
     [](ParseState& st, const char*) {
         st.SetMode(RunMode::Version);
         return true;
     }},
};

// Every setting's options, from the settings table: --NAME VALUE for a ranged one,
// --NAME and --no-NAME for a check box. Built once; setting is the table's index.
struct SettingOption {
    std::string name;     // without the dashes
    std::string help;     // its --help line
    int setting;          // index into kSettingTable
    int32_t switchValue;  // a check box's value for this switch
};

const std::vector<SettingOption>& SettingOptions() {
    static const std::vector<SettingOption> options = [] {
        std::vector<SettingOption> list;
        for (int i = 0; i < kSettingCount; ++i) {
            const SettingRow& row = kSettingTable[i];
            if (!row.checkBox) {
                list.push_back({row.option, std::string("this run: ") + row.help + ", " + std::to_string(row.minimum) +
                                                " to " + std::to_string(row.maximum),
                                i, 0});
                continue;
            }
            list.push_back({row.option, std::string("this run: ") + row.help, i, 1});
            list.push_back({std::string("no-") + row.option, std::string("this run: ") + row.offHelp, i, 0});
        }
        return list;
    }();
    return options;
}

const SettingOption* FindSettingOption(const std::string& name) {
    for (const SettingOption& o : SettingOptions())
        if (name == o.name) return &o;
    return nullptr;
}

// --every and --frames-from belong to --frames, and a run writes at most kMaxFrameFiles
// pictures: more is refused before the run starts rather than cut short, so a run gives
// every picture asked for or none.
bool FrameCountAllowed(const CommandLine& cl, bool frameOptions, std::string* error) {
    if (frameOptions && cl.frames.empty()) {
        *error = "vandrel: --every and --frames-from need --frames DIR";
        return false;
    }
    const long long count = cl.frames.empty() ? 0 : FrameCount(cl);
    if (count <= kMaxFrameFiles) return true;
    *error = "vandrel: --frames would write " + std::to_string(count) + " pictures, more than " +
             std::to_string(kMaxFrameFiles) + " (raise --every, lower --ticks or start later with --frames-from)";
    return false;
}

const Option* FindOption(const std::string& name) {
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    for (const Option& o : kLaterOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// One --help line: the option and its value, then what it does.
std::string UsageLine(const std::string& name, const char* value, const std::string& help) {
    std::string left = "  --" + name + (value ? std::string(" ") + value : "");
    if (left.size() < 30) {
        left.resize(30, ' ');
    } else {
        left += "\n" + std::string(30, ' ');
    }
    return left + help + "\n";
}

std::string BuildUsage() {
    std::string text =
        "Usage: vandrel [OPTION]...\n"
        "An animated screen saver: tribes of little people on your desktop.\n"
        "Every option may be written with one dash or two.\n\n";
    // A short spelling (no help of its own) is named in its long one's line.
    for (const Option& o : kOptions)
        if (o.help) text += UsageLine(o.name, o.value, o.help);
    for (const SettingOption& o : SettingOptions()) {
        const SettingRow& row = kSettingTable[o.setting];
        text += UsageLine(o.name, row.checkBox ? nullptr : row.valueName, o.help);
    }
    for (const Option& o : kLaterOptions)
        if (o.help) text += UsageLine(o.name, o.value, o.help);
    return text;
}
}  // namespace

// Accepts "4096" and "0x1000" as the same window. Ids must fit in 32 bits, and 0 is refused
// because X11 uses it for no window. *id changes only on success.
bool ParseWindowId(const char* text, uint64_t* id) {
    if (!text) return false;
    const bool hex = std::strncmp(text, "0x", 2) == 0 || std::strncmp(text, "0X", 2) == 0;
    uint64_t v = 0;
    if (!ParseUnsigned(hex ? text + 2 : text, hex ? 16 : 10, 0xFFFFFFFFull, &v) || v == 0) return false;
    *id = v;
    return true;
}

long long FirstFrameTick(const CommandLine& cl) { return cl.framesFrom >= 0 ? cl.framesFrom : cl.every; }

long long FrameCount(const CommandLine& cl) {
    const long long first = FirstFrameTick(cl);
    return cl.ticks < first ? 0 : (cl.ticks - first) / cl.every + 1;
}

const char* UsageText() {
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const std::string text = BuildUsage();
    return text.c_str();
}

std::vector<std::string> OptionNames() {
    std::vector<std::string> names;
    for (const Option& o : kOptions) names.push_back(o.name);
    for (const SettingOption& o : SettingOptions()) names.push_back(o.name);
    for (const Option& o : kLaterOptions) names.push_back(o.name);
    return names;
}

namespace {
// When name is a setting's option: applies it (taking its value from argv) and returns
// true; error is then set when it was refused.
bool ApplySettingOption(ParseState& st, const std::string& name, int argc, const char* const* argv, int* i) {
    const SettingOption* o = FindSettingOption(name);
    if (!o) return false;
    const SettingRow& row = kSettingTable[o->setting];
    if (row.checkBox) {
        st.cl->overrides.Set(o->setting, o->switchValue);
    } else if (*i + 1 >= argc) {
        *st.error = "vandrel: " + std::string(st.option) + " needs " + row.valueName;
    } else {
        SettingValue(st, argv[++*i], o->setting);
    }
    return true;
}
}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error) {
    CommandLine cl;
    error->clear();
    ParseState st{&cl, false, false, false, "", error};
    for (int i = 1; i < argc; ++i) {
        const char* typed = argv[i];
        st.option = typed;
        std::string name;
        if (typed[0] == '-' && typed[1] == '-' && typed[2] != '\0') {
            name = typed + 2;
        } else if (typed[0] == '-' && typed[1] != '\0') {
            name = typed + 1;
        }
        if (!name.empty() && ApplySettingOption(st, name, argc, argv, &i)) {
            if (!error->empty()) return false;
            continue;
        }
        const Option* option = name.empty() ? nullptr : FindOption(name);
        if (!option) {
            *error = "vandrel: unknown option '" + std::string(typed) + "' (try --help)";
            return false;
        }
        const char* value = "";
        if (option->value) {
            if (i + 1 >= argc) {
                *error = "vandrel: " + std::string(typed) + " needs " + option->value;
                return false;
            }
            value = argv[++i];
        }
        if (!option->apply(st, value)) return false;
    }
    if (cl.mode == RunMode::Headless && (cl.width == 0 || cl.height == 0)) {
        *error = "vandrel: --headless needs --size WIDTHxHEIGHT";
        return false;
    }
    if (cl.mode == RunMode::Headless && !st.haveTicks) {
        *error = "vandrel: --headless needs --ticks N";
        return false;
    }
    if (cl.mode == RunMode::Headless && !FrameCountAllowed(cl, st.haveEvery || cl.framesFrom >= 0, error))
        return false;
    *out = cl;
    return true;
}

bool TakeCommandLine(int argc, const char* const* argv, CommandLine* out) {
    std::string error;
    if (!ParseCommandLine(argc, argv, out, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // Reached only when the whole line parsed, so a refused command line leaves the settings file
    // choice alone.
    if (!out->settingsFile.empty()) SetSettingsFileOverride(out->settingsFile);
    return true;
}
