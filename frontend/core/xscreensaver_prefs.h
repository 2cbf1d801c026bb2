// The user's picture preferences as XScreenSaver keeps them: whether hacks may show the
// desktop, whether they show a random picture from a folder instead, and which folder.
// Read from ~/.xscreensaver, each one missing there from XScreenSaver's app-defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImagePreferences {
    bool grabDesktopImages = false;   // hacks may show the screen's content
    bool chooseRandomImages = false;  // hacks show a picture from imageDirectory
    std::string imageDirectory;       // the folder of pictures; empty = none
};

// Which of the three a resource file named.
struct ImagePreferencesFound {
    bool grab = false;
    bool random = false;
    bool directory = false;
};

// Takes the three preferences from a resource file's text ("name: value" lines, with
// an optional "*" or "Class." before the name, "!" or "#" comments and "\" line
// continuations) into prefs; found says which it held. home expands a leading "~".
ImagePreferencesFound ReadImagePreferences(const std::string& text, const std::string& home, ImagePreferences* prefs);

// The user's preferences: ~/.xscreensaver under home, then the first app-defaults file
// that exists for whatever the user's file does not say. Missing everywhere: no grabbing,
// no random images. Only regular files of at most 1 MiB are read: any other
// ~/.xscreensaver is left aside with a one-line warning (when warning is given), and the
// defaults apply.
ImagePreferences LoadImagePreferences(const std::string& home, const std::vector<std::string>& appDefaults,
                                      std::string* warning = nullptr);

// text in single quotes for a one-line message: at most 200 bytes of it (then "..."),
// control characters shown as '?'.
std::string QuotedForMessage(const std::string& text);

// XScreenSaver's app-defaults files, where Debian and others install them.
std::vector<std::string> XScreenSaverAppDefaults();

// The pictures under a folder (a few levels deep), sorted; at most limit of them.
std::vector<std::string> PicturesIn(const std::string& folder, size_t limit = 20000);
