#include "frontend/sdl_targets.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "frontend/core/scale_choice.h"

namespace {
bool PackableSurface(const SDL_Surface* s) {
    return s && (s->format->BytesPerPixel == 2 || s->format->BytesPerPixel == 4) && !s->format->palette;
}

// A window surface a surface can draw into directly: 32-bit pixels with 8-bit channels
// in either order, and no alpha (the scene leaves those bits 0, which a compositor would
// show as transparent).
bool InPlaceFormat(const SDL_Surface* s, bool* redHigh) {
    if (!s || s->format->BytesPerPixel != 4 || s->pitch % 4 != 0 || s->format->Gmask != 0xFF00u ||
        s->format->Amask != 0)
        return false;
    *redHigh = s->format->Rmask == 0xFF0000u && s->format->Bmask == 0xFFu;
    return *redHigh || (s->format->Rmask == 0xFFu && s->format->Bmask == 0xFF0000u);
}

SDL_Rect SdlRect(const DamageRect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Makes screen draw into a window's w x h pixels at scale (the scene being the size the
// window shows at that scale). False, screen unchanged, when they cannot hold it.
bool AdoptWindowMemory(Surface* screen, uint32_t* pixels, int w, int h, int pitch, bool redHigh, int scale) {
    scale = std::max(1, scale);
    Surface adopted;
    adopted.AdoptScaled(pixels, LogicalLength(w, scale), LogicalLength(h, scale), scale, w, h, pitch, redHigh);
    if (adopted.Width() == 0) return false;
    adopted.damage = screen->damage;
    *screen = std::move(adopted);
    return true;
}
}  // namespace

bool SdlSurfaceTarget::Attach() {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!PackableSurface(s)) return false;
    surface = s;
    memory.pixels = static_cast<uint8_t*>(s->pixels);
    memory.pitch = s->pitch;
    memory.width = s->w;
    memory.height = s->h;
    memory.packing = PixelPacking::FromMasks(s->format->BytesPerPixel, s->format->Rmask, s->format->Gmask,
                                             s->format->Bmask, s->format->Amask);
    return true;
}

bool SdlSurfaceTarget::AdoptInto(Surface* screen, int scale) {
    bool redHigh = false;
    if (!surface || !InPlaceFormat(surface, &redHigh)) return false;
    if (!AdoptWindowMemory(screen, static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4,
                           redHigh, scale))
        return false;
    adopted = screen;
    adoptedScale = scale;
    inPlace = true;
    return true;
}

TargetCheck SdlSurfaceTarget::Check(const Surface& screen) {
    // SDL drops the window's surface when it learns of a new size; the new one starts
    // blank and needs everything.
    SDL_Surface* current = SDL_GetWindowSurface(window);
    if (current == surface && current && current->w == memory.width && current->h == memory.height)
        return TargetCheck::Same;
    Surface* screenInPlace = adopted;
    adopted = nullptr;
    inPlace = false;
    if (!Attach()) {
        surface = nullptr;
        memory = PixelTarget{};
        if (screenInPlace) screenInPlace->Resize(screen.Width(), screen.Height());
        return TargetCheck::Lost;
    }
    if (!screenInPlace) return TargetCheck::Remade;
    // The old memory is gone: the screen draws into the new one if it still fits, else
    // into memory of its own again; either way it must be painted afresh.
    const int w = screenInPlace->Width(), h = screenInPlace->Height(), scale = adoptedScale;
    if (LogicalLength(surface->w, scale) != w || LogicalLength(surface->h, scale) != h ||
        !AdoptInto(screenInPlace, scale))
        screenInPlace->Resize(w, h);
    return TargetCheck::Repaint;
}

void SdlSurfaceTarget::Flush() {
    std::vector<SDL_Rect> rects;
    rects.reserve(written.size());
    for (const DamageRect& r : written) rects.push_back(SdlRect(r));
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

XImageTarget::~XImageTarget() {
    FreeColours();
    if (gc) XFreeGC(display, gc);
    if (image) XDestroyImage(image);  // frees the pixel memory too
}

void XImageTarget::FreeColours() {
    if (!allocated.empty()) XFreeColors(display, colourmap, allocated.data(), static_cast<int>(allocated.size()), 0);
    allocated.clear();
}

bool XImageTarget::Attach(uint64_t x11Window, bool ownWindow, std::string* error) {
    XWindowAttributes a{};
    if (!display || !XGetWindowAttributes(display, x11Window, &a)) {
        *error = "cannot read the window's visual";
        return false;
    }
    xWindow = x11Window;
    indexed = a.visual->c_class != TrueColor && a.visual->c_class != DirectColor;
    if (!indexed && a.depth > 32) {
        *error = "the window's depth is not supported";
        return false;
    }
    image = XCreateImage(display, a.visual, a.depth, ZPixmap, 0, nullptr, a.width, a.height, 32, 0);
    if (!image) {
        *error = "cannot make an image for the window";
        return false;
    }
    if (image->bits_per_pixel != 8 && image->bits_per_pixel != 16 && image->bits_per_pixel != 32) {
        *error = "the window's pixel size is not supported";
        return false;
    }
    image->data = static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line), a.height));
    if (!image->data) {
        *error = "not enough memory for the window's image";
        return false;
    }
    gc = XCreateGC(display, xWindow, 0, nullptr);
    memory.pixels = reinterpret_cast<uint8_t*>(image->data);
    memory.pitch = image->bytes_per_line;
    memory.width = a.width;
    memory.height = a.height;
    colourmap = a.colormap;
    // SDL gives its windows a colour table of their own, which nothing installs without a
    // window manager. The saver's own window uses the screen's shared table when it has
    // the screen's visual (what shows, and what screenshots read), else installs its own,
    // as a palette is realised for the window in front.
    const int screen = DefaultScreen(display);
    if (ownWindow && a.colormap != DefaultColormap(display, screen)) {
        if (a.visual == DefaultVisual(display, screen)) {
            colourmap = DefaultColormap(display, screen);
            XSetWindowColormap(display, xWindow, colourmap);
        } else {
            XInstallColormap(display, a.colormap);
        }
    }
    if (indexed) {
        BuildColourTable();
    } else {
        // A 32-bit deep window (ARGB, under a compositor) holds alpha in the bits no colour uses.
        const uint32_t alpha = a.depth == 32 ? 0xFFFFFFFFu : 0;
        memory.packing = PixelPacking::FromMasks(image->bits_per_pixel / 8, a.visual->red_mask, a.visual->green_mask,
                                                 a.visual->blue_mask, alpha);
    }
    return true;
}

void XImageTarget::SetPalette(const unsigned char (*colours)[3]) {
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) palette[i][c] = colours[i][c];
    havePalette = true;
    if (indexed) BuildColourTable();
}

void XImageTarget::BuildColourTable() {
    FreeColours();
    // The scene's colours, as many as the colour table will give; the rest of the scene
    // is shown with the nearest of those. Black and white are always there.
    unsigned char got[258][3];
    uint8_t pixelOf[258];
    int count = 0;
    auto add = [&](const unsigned char rgb[3], unsigned long pixel) {
        for (int c = 0; c < 3; ++c) got[count][c] = rgb[c];
        pixelOf[count++] = static_cast<uint8_t>(pixel);
    };
    const int screen = DefaultScreen(display);
    const unsigned char black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
    add(black, BlackPixel(display, screen));
    add(white, WhitePixel(display, screen));
    for (int i = 0; havePalette && i < 256; ++i) {
        XColor c{};
        c.red = static_cast<unsigned short>(palette[i][0] * 257);
        c.green = static_cast<unsigned short>(palette[i][1] * 257);
        c.blue = static_cast<unsigned short>(palette[i][2] * 257);
        if (!XAllocColor(display, colourmap, &c)) continue;
        allocated.push_back(c.pixel);
        add(palette[i], c.pixel);
    }
    BuildPaletteLookup(got, count, pixelOf, &colourTable);
    memory.packing = PixelPacking::Indexed(colourTable.data());
}

void XImageTarget::Flush() {
    for (const DamageRect& r : written)
        XPutImage(display, xWindow, gc, image, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                  static_cast<unsigned>(r.bottom - r.top));
    XFlush(display);
}

namespace {
// Set while the server is asked to attach a segment: a refusal (a server on another
// machine, a segment it may not read) arrives as an error, not as a result.
bool gShmRefused = false;
int NoteShmRefusal(Display*, XErrorEvent*) {
    gShmRefused = true;
    return 0;
}
}  // namespace

ShmImageTarget::~ShmImageTarget() { Release(); }

void ShmImageTarget::Release() {
    if (display && awaitingRead) XSync(display, False);
    if (display && attached) {
        if (image && image->obdata) XShmDetach(display, reinterpret_cast<XShmSegmentInfo*>(image->obdata));
        XSync(display, False);
    }
    if (image) {
        delete reinterpret_cast<XShmSegmentInfo*>(image->obdata);
        image->obdata = nullptr;
        image->data = nullptr;  // the shared memory is not the image's to free
        XDestroyImage(image);
    }
    if (shared) shmdt(shared);
    if (segment >= 0 && !attached) shmctl(segment, IPC_RMID, nullptr);
    if (gc) XFreeGC(display, gc);
    if (display) XCloseDisplay(display);
    display = nullptr;
    image = nullptr;
    gc = nullptr;
    shared = nullptr;
    segment = -1;
    attached = awaitingRead = false;
    memory = PixelTarget{};
}

bool ShmImageTarget::Attach(uint64_t x11Window, std::string* error) {
    // A connection of its own: the host's reads every event on its own, and a note of a
    // read image taken there would be lost to this one; nobody else waits on this one.
    if (host) display = XOpenDisplay(DisplayString(host));
    XWindowAttributes a{};
    if (!display || !XShmQueryExtension(display)) {
        *error = "no shared images on this display";
        return false;
    }
    if (!XGetWindowAttributes(display, x11Window, &a) || a.visual->c_class != TrueColor || a.depth != 24 ||
        a.visual->green_mask != 0xFF00u) {
        *error = "the window is not of 8-bit channels";
        return false;
    }
    auto* info = new XShmSegmentInfo{};
    image = XShmCreateImage(display, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, info,
                            static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
    if (!image) delete info;
    if (image) image->obdata = reinterpret_cast<char*>(info);  // freed with the image, by Release
    if (!image || image->bits_per_pixel != 32 || image->bytes_per_line % 4 != 0) {
        Release();
        *error = "cannot make a shared image for the window";
        return false;
    }
    segment = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * a.height, IPC_CREAT | 0600);
    shared = segment >= 0 ? shmat(segment, nullptr, 0) : nullptr;
    if (shared == reinterpret_cast<void*>(-1)) shared = nullptr;
    if (!shared) {
        Release();
        *error = "no shared memory for the window's image";
        return false;
    }
    info->shmid = segment;
    info->shmaddr = image->data = static_cast<char*>(shared);
    info->readOnly = True;
    gShmRefused = false;
    XErrorHandler before = XSetErrorHandler(NoteShmRefusal);
    const bool asked = XShmAttach(display, info) != 0;
    XSync(display, False);
    XSetErrorHandler(before);
    attached = asked && !gShmRefused;
    // Gone once both sides let go, whatever happens to the program.
    shmctl(segment, IPC_RMID, nullptr);
    if (!attached) {
        Release();
        *error = "the display refused the shared image";
        return false;
    }
    xWindow = x11Window;
    gc = XCreateGC(display, xWindow, 0, nullptr);
    completionType = XShmGetEventBase(display) + ShmCompletion;
    memory.pixels = reinterpret_cast<uint8_t*>(image->data);
    memory.pitch = image->bytes_per_line;
    memory.width = a.width;
    memory.height = a.height;
    memory.packing = PixelPacking::FromMasks(4, a.visual->red_mask, a.visual->green_mask, a.visual->blue_mask, 0);
    return true;
}

bool ShmImageTarget::AdoptInto(Surface* screen, int scale) {
    const bool redHigh = memory.packing.redShift == 16 && memory.packing.blueShift == 0;
    const bool redLow = memory.packing.redShift == 0 && memory.packing.blueShift == 16;
    if (!image || (!redHigh && !redLow)) return false;
    if (!AdoptWindowMemory(screen, reinterpret_cast<uint32_t*>(image->data), memory.width, memory.height,
                           memory.pitch / 4, redHigh, scale))
        return false;
    inPlace = true;
    return true;
}

void ShmImageTarget::BeforeDrawing() {
    // The server read the last frame's image long ago (a tick lies between): its note is
    // taken here without waiting. Should it not be in yet, a round trip makes sure the
    // puts are done (the server answers in order).
    if (!awaitingRead) return;
    XEvent ev;
    if (!XCheckTypedEvent(display, completionType, &ev)) {
        XSync(display, False);
        XCheckTypedEvent(display, completionType, &ev);
    }
    awaitingRead = false;
}

TargetCheck ShmImageTarget::Check(const Surface&) {
    BeforeDrawing();
    return image ? TargetCheck::Same : TargetCheck::Lost;
}

void ShmImageTarget::Flush() {
    if (!image) return;
    // The scene's single pixels (darkening, lightning) lie all over the window, a few
    // hundred a tick: one put each would cost the server a request apiece. They go out
    // as one put of their bounding box, clipped to just those pixels.
    const size_t pointsFrom = sceneRects - scenePoints, end = written.size();
    const bool batched = scenePoints >= kBatchedPoints;
    for (size_t i = 0; i < end; ++i) {
        // Only the last put asks for the note: the server reads the puts in order.
        if (batched && i >= pointsFrom && i < sceneRects) {
            if (i == pointsFrom) PutPoints(sceneRects == end);
            continue;
        }
        Put(written[i], i + 1 == end);
    }
    awaitingRead = end > 0;
    XFlush(display);
}

void ShmImageTarget::Put(const DamageRect& r, bool last) {
    XShmPutImage(display, xWindow, gc, image, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                 static_cast<unsigned>(r.bottom - r.top), last ? True : False);
}

void ShmImageTarget::PutPoints(bool last) {
    const size_t from = sceneRects - scenePoints;
    clip.clear();
    DamageRect box{memory.width, memory.height, 0, 0};
    for (size_t i = from; i < sceneRects; ++i) {
        const DamageRect& r = written[i];
        clip.push_back(ClipRect{static_cast<short>(r.left), static_cast<short>(r.top),
                                static_cast<unsigned short>(r.right - r.left),
                                static_cast<unsigned short>(r.bottom - r.top)});
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
    }
    // In rows, then columns, each once (a pixel darkened twice is named twice): the
    // server takes such a list as it is, without sorting it again.
    std::sort(clip.begin(), clip.end(),
              [](const ClipRect& a, const ClipRect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    clip.erase(std::unique(clip.begin(), clip.end(),
                           [](const ClipRect& a, const ClipRect& b) { return a.x == b.x && a.y == b.y; }),
               clip.end());
    static_assert(sizeof(ClipRect) == sizeof(XRectangle) && offsetof(ClipRect, height) == offsetof(XRectangle, height));
    XSetClipRectangles(display, gc, 0, 0, reinterpret_cast<XRectangle*>(clip.data()), static_cast<int>(clip.size()),
                       YXSorted);
    Put(box, last);
    XSetClipMask(display, gc, None);
}

TextureTarget::~TextureTarget() {
    if (overlayTexture) SDL_DestroyTexture(overlayTexture);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
}

bool TextureTarget::Attach(std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) *error = SDL_GetError();
    return renderer != nullptr;
}

bool TextureTarget::Fit(SDL_Texture** t, int* w, int* h, int wantW, int wantH) {
    if (*t && *w == wantW && *h == wantH) return true;
    if (*t) SDL_DestroyTexture(*t);
    *t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, wantW, wantH);
    *w = wantW;
    *h = wantH;
    return *t != nullptr;
}

void TextureTarget::Present(const PresentFrame& frame) {
    written.clear();
    sceneRects = 0;
    const Surface& screen = *frame.screen;
    const bool remade = !texture || textureW != screen.Width() || textureH != screen.Height();
    if (!Fit(&texture, &textureW, &textureH, screen.Width(), screen.Height())) return;
    const int pitch = screen.Width() * 4;
    auto upload = [&](const SDL_Rect& r) { SDL_UpdateTexture(texture, &r, screen.Row(r.y) + r.x, pitch); };
    if (remade || frame.full || frame.plan->full) {
        upload({0, 0, screen.Width(), screen.Height()});
    } else {
        for (const DamageRect& d : frame.plan->rects) upload(SdlRect(d));
        for (const DamagePoint& p : frame.plan->points) upload({p.x, p.y, 1, 1});
    }
    // A renderer's back buffer is not kept between frames: the texture goes out whole.
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    written.push_back({0, 0, width, height});
    sceneRects = 1;
    const Surface* box = frame.overlay;
    if (!box || box->Width() <= 0 || box->Height() <= 0) return;
    if (!Fit(&overlayTexture, &overlayW, &overlayH, box->Width(), box->Height())) return;
    SDL_UpdateTexture(overlayTexture, nullptr, box->Row(0), overlayW * 4);
    const SDL_Rect at{frame.overlayX, frame.overlayY, overlayW, overlayH};
    SDL_RenderCopy(renderer, overlayTexture, nullptr, &at);
}

void TextureTarget::Flush() { SDL_RenderPresent(renderer); }
