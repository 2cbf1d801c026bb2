// The saver's own connection to the X server, beside SDL's: it reads the desktop
// picture (the root window, or the screenshot XScreenSaver keeps for its hacks) and
// watches a foreign window the saver draws into, so a resize or its disappearance is
// noticed whatever SDL manages to select on that window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/surface.h"

struct _XDisplay;

class X11Desktop {
public:
    X11Desktop() = default;
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Connects to $DISPLAY; false with a one-line message when that is impossible.
    bool Open(std::string* error);
    bool IsOpen() const { return display != nullptr; }
    // The connection itself, for drawing on it (the presenter's X image); null when closed.
    _XDisplay* Connection() const { return display; }
    std::string DisplayName() const;

    uint64_t RootWindowId() const;
    // The X screen's size, which spans all its monitors.
    void ScreenSize(int* width, int* height) const;
    // Bits per pixel of the default visual's depth (8 on a palette display).
    int Depth() const;
    // The id of the screen's default visual.
    uint64_t DefaultVisualId() const;
    // The X resource Xft.dpi (the desktop's font resolution); 0 when it is not set.
    double XftDpi() const;

    // The size of an existing window; false when there is no such window. inputOnly (if
    // given) says whether it is an InputOnly window, which cannot be drawn into.
    bool WindowSize(uint64_t window, int* width, int* height, bool* inputOnly = nullptr);
    // The whole content of a window or pixmap as 0x00BBGGRR; false when it cannot be read.
    bool ReadDrawable(uint64_t drawable, Surface* out);
    // The desktop screenshot XScreenSaver 6 attaches to its saver window (a Pixmap in
    // the property _SCREENSAVER_SCREENSHOT); false when the window has none.
    bool ReadScreenshotProperty(uint64_t window, Surface* out);

    // What happened to the watched window since the last Poll.
    struct WindowNews {
        bool exposed = false;  // part of it must be repainted
        bool resized = false;  // its size changed to width x height
        int width = 0;         // the new size when resized
        int height = 0;
        bool destroyed = false;  // it is gone
    };
    // Starts receiving the window's expose and structure events on this connection.
    void Watch(uint64_t window);
    WindowNews Poll();

private:
    _XDisplay* display = nullptr;  // our connection; null until Open succeeds
    uint64_t watched = 0;          // the window Watch selected events on
};

// Xlib's default handlers end the process on any protocol error with a page of text.
// These record the error instead (so a lost window can be reported in one line and the
// program can shut down in order) and turn a broken connection into one line and exit 1.
// watchedWindow: errors naming this window mean it has gone. Call again after SDL_Init,
// which installs its own.
void InstallX11ErrorHandlers(uint64_t watchedWindow);
// True once an X error said the watched window no longer exists.
bool X11WatchedWindowLost();
