#include "frontend/window_presenter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

namespace {
bool SameFormatSurface(const SDL_Surface* s) {
    return s && (s->format->BytesPerPixel == 2 || s->format->BytesPerPixel == 4) && !s->format->palette;
}
}  // namespace

bool WindowPresenter::Attach(SDL_Window* w, uint64_t x11Window, bool ownWindow, int windowW, int windowH, int n,
                             std::string* error) {
    Detach();
    window = w;
    scale = std::max(1, n);
    width = windowW;
    height = windowH;
    if (AttachWindowSurface()) return true;
    const std::string surfaceError = SDL_GetError();
    // An X screen SDL has no surface for (8 or 30 bits deep): put our own image. Asking
    // SDL for a renderer there would make it recreate the window.
    if (x11Window != 0) {
        std::string imageError;
        if (AttachImage(x11Window, ownWindow, &imageError)) return true;
        *error = "vandrel: cannot draw into the window: " + surfaceError + "; " + imageError;
        Detach();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        *error = "vandrel: cannot draw into the window: " + surfaceError + "; " + SDL_GetError();
        Detach();
        return false;
    }
    return true;
}

bool WindowPresenter::AttachWindowSurface() {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!SameFormatSurface(s)) return false;
    windowSurface = s;
    width = s->w;
    height = s->h;
    target.pixels = static_cast<uint8_t*>(s->pixels);
    target.pitch = s->pitch;
    target.width = s->w;
    target.height = s->h;
    target.packing = PixelPacking::FromMasks(s->format->BytesPerPixel, s->format->Rmask, s->format->Gmask,
                                             s->format->Bmask, s->format->Amask);
    return true;
}

bool WindowPresenter::AttachImage(uint64_t x11Window, bool ownWindow, std::string* error) {
    display = XOpenDisplay(nullptr);
    if (!display) {
        *error = "cannot open the X display";
        return false;
    }
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, x11Window, &a)) {
        *error = "cannot read the window's visual";
        return false;
    }
    xWindow = x11Window;
    width = a.width;
    height = a.height;
    const int visualClass = a.visual->c_class;
    indexed = visualClass != TrueColor && visualClass != DirectColor;
    if (!indexed && a.depth > 32) {
        *error = "the window's depth is not supported";
        return false;
    }
    image = XCreateImage(display, a.visual, a.depth, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (!image) {
        *error = "cannot make an image for the window";
        return false;
    }
    if (image->bits_per_pixel != 8 && image->bits_per_pixel != 16 && image->bits_per_pixel != 32) {
        *error = "the window's pixel size is not supported";
        return false;
    }
    image->data = static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line), height));
    if (!image->data) {
        *error = "not enough memory for the window's image";
        return false;
    }
    gc = XCreateGC(display, xWindow, 0, nullptr);
    target.pixels = reinterpret_cast<uint8_t*>(image->data);
    target.pitch = image->bytes_per_line;
    target.width = width;
    target.height = height;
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
        target.packing = PixelPacking::FromMasks(image->bits_per_pixel / 8, a.visual->red_mask, a.visual->green_mask,
                                                 a.visual->blue_mask, alpha);
    }
    return true;
}

namespace {
// A window surface that a surface can draw into directly: 32-bit pixels with 8-bit
// channels in either order, and no alpha (the scene leaves those bits 0, which a
// compositor would show as transparent).
bool InPlaceFormat(const SDL_Surface* s, bool* redHigh) {
    if (!s || s->format->BytesPerPixel != 4 || s->pitch % 4 != 0 || s->format->Gmask != 0xFF00u ||
        s->format->Amask != 0)
        return false;
    *redHigh = s->format->Rmask == 0xFF0000u && s->format->Bmask == 0xFFu;
    return *redHigh || (s->format->Rmask == 0xFFu && s->format->Bmask == 0xFF0000u);
}
}  // namespace

bool WindowPresenter::AdoptInto(Surface* screen) {
    bool redHigh = false;
    if (scale != 1 || !windowSurface || !InPlaceFormat(windowSurface, &redHigh)) return false;
    screen->Adopt(static_cast<uint32_t*>(windowSurface->pixels), windowSurface->w, windowSurface->h,
                  windowSurface->pitch / 4, redHigh);
    adopted = screen;
    return true;
}

void WindowPresenter::SetPalette(const unsigned char (*colours)[3]) {
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) palette[i][c] = colours[i][c];
    havePalette = true;
    if (display && indexed) BuildColourTable();
}

void WindowPresenter::BuildColourTable() {
    if (!allocated.empty()) XFreeColors(display, colourmap, allocated.data(), static_cast<int>(allocated.size()), 0);
    allocated.clear();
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
    target.packing = PixelPacking::Indexed(colourTable.data());
}

void WindowPresenter::Detach() {
    if (overlayTexture) SDL_DestroyTexture(overlayTexture);
    overlayTexture = nullptr;
    overlayW = overlayH = 0;
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    texture = nullptr;
    renderer = nullptr;
    textureW = textureH = 0;
    windowSurface = nullptr;
    adopted = nullptr;
    if (display) {
        if (!allocated.empty())
            XFreeColors(display, colourmap, allocated.data(), static_cast<int>(allocated.size()), 0);
        if (gc) XFreeGC(display, gc);
        if (image) XDestroyImage(image);  // frees the pixel memory too
        XCloseDisplay(display);
    }
    allocated.clear();
    display = nullptr;
    image = nullptr;
    gc = nullptr;
    xWindow = 0;
    target = PixelTarget{};
}

const char* WindowPresenter::PathName() const {
    if (windowSurface) return "window surface";
    if (image) return "X image";
    return "streaming texture";
}

void WindowPresenter::CopyRect(const Surface& screen, const DamageRect& r) {
    const DamageRect w = CopyScaled(screen, r, scale, target);
    if (w.left >= w.right || w.top >= w.bottom) return;
    sdlRects.push_back({w.left, w.top, w.right - w.left, w.bottom - w.top});
}

void WindowPresenter::PresentTexture(const Surface& screen, const PresentPlan& plan) {
    bool full = plan.full;
    if (!texture || textureW != screen.Width() || textureH != screen.Height()) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, screen.Width(),
                                    screen.Height());
        textureW = screen.Width();
        textureH = screen.Height();
        full = true;
    }
    if (!texture) return;
    const int pitch = screen.Width() * 4;
    auto upload = [&](const SDL_Rect& r) { SDL_UpdateTexture(texture, &r, screen.Row(r.y) + r.x, pitch); };
    if (full) {
        upload({0, 0, screen.Width(), screen.Height()});
    } else {
        for (const DamageRect& d : plan.rects) upload({d.left, d.top, d.right - d.left, d.bottom - d.top});
        for (const DamagePoint& p : plan.points) upload({p.x, p.y, 1, 1});
    }
    // A renderer's back buffer is not kept between frames: the texture goes out whole.
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    if (overlay && overlay->Width() > 0 && overlay->Height() > 0) {
        if (!overlayTexture || overlayW != overlay->Width() || overlayH != overlay->Height()) {
            if (overlayTexture) SDL_DestroyTexture(overlayTexture);
            overlayW = overlay->Width();
            overlayH = overlay->Height();
            overlayTexture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, overlayW, overlayH);
        }
        if (overlayTexture) {
            SDL_UpdateTexture(overlayTexture, nullptr, overlay->Row(0), overlayW * 4);
            const SDL_Rect at{overlayX, overlayY, overlayW, overlayH};
            SDL_RenderCopy(renderer, overlayTexture, nullptr, &at);
        }
    }
    SDL_RenderPresent(renderer);
    ++fullPresents;
}

WindowPresenter::SurfaceCheck WindowPresenter::FollowWindowSurface(const Surface& screen) {
    // SDL drops the window's surface when it learns of a new size; the new one starts
    // blank and needs everything.
    SDL_Surface* current = SDL_GetWindowSurface(window);
    if (current != windowSurface || !current || current->w != width || current->h != height) {
        Surface* screenInPlace = adopted;
        adopted = nullptr;
        if (!AttachWindowSurface()) {
            windowSurface = nullptr;
            target = PixelTarget{};
            if (screenInPlace) screenInPlace->Resize(screen.Width(), screen.Height());
            return SurfaceCheck::Lost;
        }
        if (!screenInPlace) return SurfaceCheck::Remade;
        // The old memory is gone: the screen draws into the new one if it still fits,
        // else into memory of its own again; either way it must be painted afresh.
        const int w = screenInPlace->Width(), h = screenInPlace->Height();
        if (windowSurface->w != w || windowSurface->h != h || !AdoptInto(screenInPlace)) screenInPlace->Resize(w, h);
        return SurfaceCheck::Repaint;
    }
    return SurfaceCheck::Same;
}

void WindowPresenter::ComposeOverlay() {
    if (!(overlay && target.pixels && overlay->Width() > 0 && overlay->Height() > 0 && overlayX >= 0 && overlayY >= 0 &&
          overlayX + overlay->Width() <= width && overlayY + overlay->Height() <= height))
        return;
    // The overlay is in window pixels already: a plain copy into its corner.
    PixelTarget corner = target;
    corner.pixels +=
        static_cast<size_t>(overlayY) * target.pitch + static_cast<size_t>(overlayX) * target.packing.bytesPerPixel;
    corner.width = overlay->Width();
    corner.height = overlay->Height();
    CopyScaled(*overlay, {0, 0, corner.width, corner.height}, 1, corner);
    sdlRects.push_back({overlayX, overlayY, corner.width, corner.height});
}

bool WindowPresenter::Present(const Surface& screen, const PresentPlan& plan) {
    if (!window) return true;
    bool full = plan.full;
    sdlRects.clear();
    if (renderer) {
        PresentTexture(screen, plan);
        return true;
    }
    if (windowSurface) {
        switch (FollowWindowSurface(screen)) {
        case SurfaceCheck::Lost: return true;
        case SurfaceCheck::Repaint: return false;
        case SurfaceCheck::Remade: full = true; break;
        case SurfaceCheck::Same: break;
        }
    }
    if (adopted) {
        // The screen is the window's memory: only tell the window what changed.
        if (full) {
            sdlRects.push_back({0, 0, width, height});
        } else {
            for (const DamageRect& r : plan.rects)
                sdlRects.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
            for (const DamagePoint& p : plan.points) sdlRects.push_back({p.x, p.y, 1, 1});
        }
    } else if (!target.pixels) {
        return true;
    } else if (full) {
        CopyRect(screen, {0, 0, screen.Width(), screen.Height()});
    } else {
        for (const DamageRect& r : plan.rects) CopyRect(screen, r);
        // Single pixels (darkening) are copied as they are, unmerged.
        for (const DamagePoint& p : plan.points) CopyRect(screen, {p.x, p.y, p.x + 1, p.y + 1});
    }
    const size_t sceneRects = sdlRects.size();
    ComposeOverlay();
    if (sdlRects.empty()) return true;
    Flush();
    if (full) {
        ++fullPresents;
        return true;
    }
    ++partialPresents;
    partialRects += static_cast<long long>(sceneRects);
    for (size_t i = 0; i < sceneRects; ++i)
        partialBytes += static_cast<long long>(sdlRects[i].w) * sdlRects[i].h * target.packing.bytesPerPixel;
    partialChanged += 4 * plan.changed;
    return true;
}

void WindowPresenter::Flush() {
    if (windowSurface) {
        SDL_UpdateWindowSurfaceRects(window, sdlRects.data(), static_cast<int>(sdlRects.size()));
        return;
    }
    for (const SDL_Rect& r : sdlRects)
        XPutImage(display, xWindow, gc, image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                  static_cast<unsigned>(r.h));
    XFlush(display);
}
