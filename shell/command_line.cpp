#include "shell/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
bool ParseUnsigned(const char* text, int base, uint64_t max, uint64_t* out) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, base);
    if (errno != 0 || *end != '\0' || v > max) return false;
    *out = v;
    return true;
}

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
}  // namespace

bool ParseWindowId(const char* text, uint64_t* id) {
    if (!text) return false;
    const bool hex = std::strncmp(text, "0x", 2) == 0 || std::strncmp(text, "0X", 2) == 0;
    uint64_t v = 0;
    if (!ParseUnsigned(hex ? text + 2 : text, hex ? 16 : 10, 0xFFFFFFFFull, &v) || v == 0) return false;
    *id = v;
    return true;
}

const char* UsageText() {
    return "Usage: vandrel [OPTION]...\n"
           "An animated screen saver: tribes of little people on your desktop.\n"
           "\n"
           "  (no option)            run in an ordinary window (Escape or q closes it)\n"
           "  --fullscreen           run as the screen saver, covering the whole desktop\n"
           "  --window-id ID         draw into an existing X11 window (decimal or 0x hex)\n"
           "  --root                 draw into XSCREENSAVER_WINDOW, or the root window\n"
           "  --config               open the settings dialog\n"
           "  --headless --size WxH --ticks N [--snapshot OUT.png] [--trace OUT.jsonl]\n"
           "                         run in memory without a display\n"
           "  --demo-finale          (headless) begin with an Armageddon won by one tribe\n"
           "                         in a finale round, to watch the finale's word\n"
           "  --settings FILE        use this settings file\n"
           "  --backdrop IMAGE       use this picture (PNG, JPEG or BMP) as the desktop\n"
           "  --seed S               seed the random source with S\n"
           "  --scale N|auto         show each scene pixel as N x N screen pixels (default auto)\n"
           "  --help, --version      show this help, or the version\n";
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error) {
    CommandLine cl;
    bool modeSet = false;
    bool haveTicks = false;
    auto setMode = [&](RunMode m) {
        // Help and version win over everything; otherwise the first mode given counts.
        if (m == RunMode::Help || m == RunMode::Version || !modeSet) cl.mode = m;
        modeSet = true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') arg = arg.substr(1);
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                *error = "vandrel: " + std::string(argv[i]) + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "-help" || arg == "-h") {
            setMode(RunMode::Help);
        } else if (arg == "-version") {
            setMode(RunMode::Version);
        } else if (arg == "-fullscreen") {
            setMode(RunMode::FullScreen);
        } else if (arg == "-config") {
            setMode(RunMode::Config);
        } else if (arg == "-headless") {
            setMode(RunMode::Headless);
        } else if (arg == "-root") {
            setMode(RunMode::Embedded);
            cl.root = true;
        } else if (arg == "-window-id") {
            const char* v = value("a window id");
            if (!v) return false;
            uint64_t id = 0;
            if (!ParseWindowId(v, &id)) {
                *error = "vandrel: bad window id '" + std::string(v) + "'";
                return false;
            }
            cl.windowId = id;
            setMode(RunMode::Embedded);
        } else if (arg == "-settings") {
            const char* v = value("a file name");
            if (!v) return false;
            cl.settingsFile = v;
        } else if (arg == "-backdrop") {
            const char* v = value("a picture file");
            if (!v) return false;
            cl.backdrop = v;
        } else if (arg == "-seed") {
            const char* v = value("a number");
            if (!v) return false;
            uint64_t s = 0;
            if (!ParseUnsigned(v, 10, 0xFFFFFFFFull, &s)) {
                *error = "vandrel: bad seed '" + std::string(v) + "' (want 0 to 4294967295)";
                return false;
            }
            cl.seed = static_cast<uint32_t>(s);
            cl.haveSeed = true;
        } else if (arg == "-size") {
            const char* v = value("WIDTHxHEIGHT");
            if (!v) return false;
            if (!ParseSize(v, &cl.width, &cl.height) || cl.width < 1 || cl.height < 1 || cl.width > 16384 ||
                cl.height > 16384) {
                *error = "vandrel: bad size '" + std::string(v) + "' (want WIDTHxHEIGHT, each 1 to 16384)";
                return false;
            }
        } else if (arg == "-ticks") {
            const char* v = value("a number");
            if (!v) return false;
            uint64_t n = 0;
            if (!ParseUnsigned(v, 10, 1000000000ull, &n)) {
                *error = "vandrel: bad tick count '" + std::string(v) + "'";
                return false;
            }
            cl.ticks = static_cast<long long>(n);
            haveTicks = true;
        } else if (arg == "-snapshot") {
            const char* v = value("a file name");
            if (!v) return false;
            cl.snapshot = v;
        } else if (arg == "-scale") {
            const char* v = value("a number or auto");
            if (!v) return false;
            uint64_t n = 0;
            if (std::strcmp(v, "auto") == 0) {
                cl.scale = 0;
            } else if (ParseUnsigned(v, 10, 8, &n) && n >= 1) {
                cl.scale = static_cast<int>(n);
            } else {
                *error = "vandrel: bad scale '" + std::string(v) + "' (want 1 to 8, or auto)";
                return false;
            }
        } else if (arg == "-demo-finale") {
            cl.demoFinale = true;
        } else if (arg == "-trace") {
            const char* v = value("a file name");
            if (!v) return false;
            cl.trace = v;
        } else {
            *error = "vandrel: unknown option '" + std::string(argv[i]) + "' (try --help)";
            return false;
        }
    }
    if (cl.mode == RunMode::Headless && (cl.width == 0 || cl.height == 0)) {
        *error = "vandrel: --headless needs --size WIDTHxHEIGHT";
        return false;
    }
    if (cl.mode == RunMode::Headless && !haveTicks) {
        *error = "vandrel: --headless needs --ticks N";
        return false;
    }
    *out = cl;
    return true;
}
