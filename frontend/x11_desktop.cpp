#include "frontend/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/core/block_scale.h"

namespace {
int gErrorCount = 0;               // protocol errors seen, on any connection
unsigned long gWatchedWindow = 0;  // errors about this window mean it is gone
bool gWatchedLost = false;         // such an error arrived

int OnXError(Display*, XErrorEvent* e) {
    ++gErrorCount;
    // VANDREL_X11_DEBUG shows them, for finding out why a window cannot be drawn into.
    if (std::getenv("VANDREL_X11_DEBUG"))
        std::fprintf(stderr, "vandrel: X error %d (request %d.%d) on 0x%lx\n", e->error_code, e->request_code,
                     e->minor_code, e->resourceid);
    if (gWatchedWindow != 0 && e->resourceid == gWatchedWindow &&
        (e->error_code == BadWindow || e->error_code == BadDrawable))
        gWatchedLost = true;
    return 0;
}

int OnXIOError(Display*) {
    std::fputs("vandrel: lost the connection to the X display\n", stderr);
    _exit(1);
}

// Runs an X call and says whether it raised no error.
template <typename Call>
bool Trapped(Display* d, Call call) {
    XSync(d, False);
    const int before = gErrorCount;
    call();
    XSync(d, False);
    return gErrorCount == before;
}

// Converts an image of a true-colour drawable; the masks come from the image or, for a
// pixmap (whose image carries none), from the screen's default visual.
bool ConvertImage(Display* d, XImage* image, Surface* out) {
    unsigned long rm = image->red_mask, gm = image->green_mask, bm = image->blue_mask;
    if (rm == 0 && gm == 0 && bm == 0) {
        Visual* v = DefaultVisual(d, DefaultScreen(d));
        if (image->depth != DefaultDepth(d, DefaultScreen(d))) return false;
        rm = v->red_mask;
        gm = v->green_mask;
        bm = v->blue_mask;
    }
    if (rm == 0 || gm == 0 || bm == 0) return false;                 // a palette display: no picture
    if (!out->TryResize(image->width, image->height)) return false;  // no memory for the picture
    const bool common =
        image->bits_per_pixel == 32 && rm == 0xFF0000 && gm == 0xFF00 && bm == 0xFF && image->byte_order == LSBFirst;
    const PixelPacking format = PixelPacking::FromMasks(image->bits_per_pixel / 8, static_cast<uint32_t>(rm),
                                                        static_cast<uint32_t>(gm), static_cast<uint32_t>(bm));
    for (int y = 0; y < image->height; ++y) {
        uint32_t* row = out->Row(y);
        if (common) {
            const uint32_t* in =
                reinterpret_cast<const uint32_t*>(image->data + static_cast<long>(y) * image->bytes_per_line);
            for (int x = 0; x < image->width; ++x) {
                const uint32_t p = in[x];
                row[x] = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
            }
            continue;
        }
        for (int x = 0; x < image->width; ++x) {
            row[x] = format.Unpack(static_cast<uint32_t>(XGetPixel(image, x, y)));
        }
    }
    return true;
}
}  // namespace

void InstallX11ErrorHandlers(uint64_t watchedWindow) {
    gWatchedWindow = static_cast<unsigned long>(watchedWindow);
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
}

bool X11WatchedWindowLost() { return gWatchedLost; }

X11Desktop::~X11Desktop() {
    if (display) XCloseDisplay(display);
}

bool X11Desktop::Open(std::string* error) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        *error = "vandrel: no X display (DISPLAY is not set)";
        return false;
    }
    display = XOpenDisplay(nullptr);
    if (!display) {
        *error = std::string("vandrel: cannot open the X display '") + name + "'";
        return false;
    }
    return true;
}

std::string X11Desktop::DisplayName() const { return display ? DisplayString(display) : ""; }

uint64_t X11Desktop::RootWindowId() const { return display ? DefaultRootWindow(display) : 0; }

void X11Desktop::ScreenSize(int* width, int* height) const {
    *width = display ? DisplayWidth(display, DefaultScreen(display)) : 0;
    *height = display ? DisplayHeight(display, DefaultScreen(display)) : 0;
}

int X11Desktop::Depth() const { return display ? DefaultDepth(display, DefaultScreen(display)) : 24; }

uint64_t X11Desktop::DefaultVisualId() const {
    return display ? XVisualIDFromVisual(DefaultVisual(display, DefaultScreen(display))) : 0;
}

double X11Desktop::XftDpi() const {
    const char* resources = display ? XResourceManagerString(display) : nullptr;
    if (!resources) return 0;
    // One "name:<tabs or spaces>value" per line, as xrdb stores them.
    for (const char* line = resources; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        if (std::strncmp(line, "Xft.dpi:", 8) == 0) {
            char* stop = nullptr;
            const double dpi = std::strtod(line + 8, &stop);
            return stop != line + 8 && dpi > 0 ? dpi : 0;
        }
        line = *end ? end + 1 : end;
    }
    return 0;
}

bool X11Desktop::WindowSize(uint64_t window, int* width, int* height, bool* inputOnly) {
    if (!display) return false;
    XWindowAttributes a{};
    Status status = 0;
    const bool ok = Trapped(display, [&] { status = XGetWindowAttributes(display, window, &a); });
    if (!ok || status == 0) return false;
    *width = a.width;
    *height = a.height;
    if (inputOnly) *inputOnly = a.c_class == InputOnly;
    return true;
}

bool X11Desktop::ReadDrawable(uint64_t drawable, Surface* out) {
    if (!display) return false;
    Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    Status status = 0;
    if (!Trapped(display, [&] { status = XGetGeometry(display, drawable, &root, &x, &y, &w, &h, &border, &depth); }) ||
        status == 0 || w == 0 || h == 0)
        return false;
    XImage* image = nullptr;
    // A window that is unmapped or partly off the screen cannot be read (BadMatch).
    if (!Trapped(display, [&] { image = XGetImage(display, drawable, 0, 0, w, h, AllPlanes, ZPixmap); }) || !image) {
        if (image) XDestroyImage(image);
        return false;
    }
    const bool ok = ConvertImage(display, image, out);
    XDestroyImage(image);
    return ok;
}

bool X11Desktop::ReadScreenshotProperty(uint64_t window, Surface* out) {
    if (!display) return false;
    const Atom property = XInternAtom(display, "_SCREENSAVER_SCREENSHOT", True);
    if (property == None) return false;  // nobody ever made one on this display
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int rc = !Success;
    if (!Trapped(display,
                 [&] {
                     rc = XGetWindowProperty(display, window, property, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                                             &after, &data);
                 }) ||
        rc != Success) {
        if (data) XFree(data);
        return false;
    }
    Pixmap pixmap = None;
    if (type == XA_PIXMAP && format == 32 && count == 1 && data) pixmap = *reinterpret_cast<const Pixmap*>(data);
    if (data) XFree(data);
    return pixmap != None && ReadDrawable(pixmap, out);
}

void X11Desktop::Watch(uint64_t window) {
    if (!display) return;
    watched = window;
    Trapped(display, [&] { XSelectInput(display, window, ExposureMask | StructureNotifyMask); });
}

X11Desktop::WindowNews X11Desktop::Poll() {
    WindowNews news;
    if (!display) return news;
    // Asked every tick: when nothing is queued or waiting on the connection, that is
    // answered without reading from it. Every request on this connection waits for its
    // answer (Watch syncs), so nothing is left to send either.
    if (XEventsQueued(display, QueuedAlready) == 0) {
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0) return news;
    }
    while (XPending(display) > 0) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.xany.window != watched) continue;
        switch (e.type) {
        case Expose: news.exposed = true; break;
        case ConfigureNotify:
            news.resized = true;
            news.width = e.xconfigure.width;
            news.height = e.xconfigure.height;
            break;
        case DestroyNotify: news.destroyed = true; break;
        default: break;
        }
    }
    return news;
}
