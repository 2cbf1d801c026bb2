#include "frontend/win32/scr_arguments.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {
// A window handle as Windows writes it: decimal, at least 1, within 64 bits.
bool ParseHandle(const std::string& text, uint64_t* out) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v == 0) return false;
    *out = v;
    return true;
}
}  // namespace

ScrArguments ParseScrArguments(const std::vector<std::string>& args) {
    ScrArguments result;
    if (args.empty()) return result;
    const std::string& first = args[0];
    if (first.size() < 2 || (first[0] != '/' && first[0] != '-')) return {ScrMode::Quit, 0};
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(first[1])));
    // What follows the letter: nothing, or ":HANDLE" (some callers also write a space).
    std::string rest = first.substr(2);
    if (!rest.empty() && rest[0] != ':') return {ScrMode::Quit, 0};
    if (!rest.empty())
        rest.erase(0, 1);
    else if (args.size() > 1)
        rest = args[1];
    switch (letter) {
    case 's': return {ScrMode::FullScreen, 0};
    case 'c':
        // An owner that is not a number is left out rather than refused.
        if (!ParseHandle(rest, &result.window)) result.window = 0;
        result.mode = ScrMode::Configure;
        return result;
    case 'p':
        if (!ParseHandle(rest, &result.window)) return {ScrMode::Quit, 0};
        result.mode = ScrMode::Preview;
        return result;
    default: return {ScrMode::Quit, 0};
    }
}
