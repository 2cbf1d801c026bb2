#include "frontend/window_presenter.h"

#include <algorithm>

bool WindowPresenter::Attach(SDL_Window* w, std::string* error) {
    Detach();
    window = w;
    SDL_GetWindowSize(window, &width, &height);
    windowSurface = SDL_GetWindowSurface(window);
    if (windowSurface) {
        width = windowSurface->w;
        height = windowSurface->h;
        return true;
    }
    const std::string surfaceError = SDL_GetError();
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
        *error = "vandrel: cannot draw into the window: " + surfaceError + "; " + SDL_GetError();
        Detach();
        return false;
    }
    return true;
}

void WindowPresenter::Detach() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    texture = nullptr;
    renderer = nullptr;
    windowSurface = nullptr;
}

void WindowPresenter::Present(const Surface& screen, const PresentPlan& plan) {
    if (!window) return;
    // SDL drops the window's surface when it learns of a new size; the new one starts
    // blank and needs everything.
    const PresentPlan* todo = &plan;
    PresentPlan whole;
    if (windowSurface) {
        SDL_Surface* current = SDL_GetWindowSurface(window);
        if (!current) return;
        if (current != windowSurface || current->w != width || current->h != height) {
            windowSurface = current;
            width = current->w;
            height = current->h;
            whole.rects.assign(1, {0, 0, width, height});
            whole.full = true;
            todo = &whole;
        }
    }
    if (todo->rects.empty()) return;
    const int w = std::min(width, screen.Width()), h = std::min(height, screen.Height());
    const int pitch = screen.Width() * 4;
    sdlRects.clear();
    for (const DamageRect& r : todo->rects) {
        const int x0 = std::max(r.left, 0), y0 = std::max(r.top, 0);
        const int x1 = std::min(r.right, w), y1 = std::min(r.bottom, h);
        if (x0 >= x1 || y0 >= y1) continue;
        sdlRects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    // Single pixels (darkening) are copied as they are, unmerged.
    for (const DamagePoint& p : todo->points)
        if (p.x < w && p.y < h) sdlRects.push_back({p.x, p.y, 1, 1});
    if (sdlRects.empty()) return;

    for (const SDL_Rect& r : sdlRects) {
        const void* src = screen.Row(r.y) + r.x;
        if (windowSurface) {
            uint8_t* dst = static_cast<uint8_t*>(windowSurface->pixels) + r.y * windowSurface->pitch +
                           r.x * windowSurface->format->BytesPerPixel;
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_XBGR8888, src, pitch, windowSurface->format->format, dst,
                              windowSurface->pitch);
        } else {
            SDL_UpdateTexture(texture, &r, src, pitch);
        }
        if (!todo->full) partialBytes += 4LL * r.w * r.h;
    }
    if (windowSurface) {
        SDL_UpdateWindowSurfaceRects(window, sdlRects.data(), static_cast<int>(sdlRects.size()));
    } else {
        // A renderer's back buffer is not kept between frames: the texture goes out whole.
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    if (todo->full) {
        ++fullPresents;
    } else {
        ++partialPresents;
        partialRects += static_cast<long long>(sdlRects.size());
        partialChanged += 4 * todo->changed;
    }
}
