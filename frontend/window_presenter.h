// Copies the screen surface to an SDL window: through the window's own surface when
// SDL offers one (on X11 one shared-memory image copy per rectangle), else through a
// streaming texture.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "frontend/present_plan.h"
#include "platform/surface.h"

class WindowPresenter {
public:
    WindowPresenter() = default;
    ~WindowPresenter() { Detach(); }
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Prepares copying to the window at its current size. False with a message when
    // neither path works.
    bool Attach(SDL_Window* window, std::string* error);
    void Detach();

    // Copies the planned rectangles of screen to the window, then the overlay if any.
    void Present(const Surface& screen, const PresentPlan& plan);

    // A small picture laid over the window at (x, y) after the scene's changes, with
    // every Present (the -fps line). Not owned; null removes it.
    void SetOverlay(const Surface* box, int x, int y) {
        overlay = box;
        overlayX = x;
        overlayY = y;
    }

    bool UsesWindowSurface() const { return windowSurface != nullptr; }

    // What was copied so far, for measuring: partial copies (the normal case) and whole-window ones.
    long long partialPresents = 0; // Present calls that copied only changes
    long long partialBytes = 0;    // bytes of screen pixels they copied
    long long partialRects = 0;    // rectangles they copied
    long long partialChanged = 0;  // bytes of the changes recorded for them, before merging
    long long fullPresents = 0;    // whole-window copies

private:
    SDL_Window* window = nullptr;         // not owned
    SDL_Surface* windowSurface = nullptr; // owned by SDL, valid until the window's size changes
    SDL_Renderer* renderer = nullptr;     // the fallback path
    SDL_Texture* texture = nullptr;       // streaming, the screen's format and size
    int width = 0, height = 0;            // the size attached to
    std::vector<SDL_Rect> sdlRects;       // the plan's rectangles in SDL's form
    const Surface* overlay = nullptr;     // laid over the window last; not owned
    int overlayX = 0, overlayY = 0;       // where
};
