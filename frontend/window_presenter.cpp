#include "frontend/window_presenter.h"

#include <SDL.h>

#include <algorithm>

#include "frontend/sdl_targets.h"

WindowPresenter::~WindowPresenter() { Detach(); }

bool WindowPresenter::Attach(SDL_Window* window, _XDisplay* x, uint64_t x11Window, bool ownWindow, int windowW,
                             int windowH, int n, std::string* error) {
    Detach();
    scale = std::max(1, n);
    width = windowW;
    height = windowH;
    // Our own shared image first where the server offers one: no wait for a reply after
    // every frame. Else SDL's window surface.
    if (x && x11Window != 0) {
        auto shm = std::make_unique<ShmImageTarget>(x);
        std::string shmReason;
        if (shm->Attach(x11Window, &shmReason)) {
            shmTarget = shm.get();
            target = std::move(shm);
            return true;
        }
    }
    auto surface = std::make_unique<SdlSurfaceTarget>(window);
    if (surface->Attach()) {
        surfaceTarget = surface.get();
        target = std::move(surface);
        return true;
    }
    const std::string surfaceError = SDL_GetError();
    std::string reason;
    // An X screen SDL has no surface for (8 or 30 bits deep): put our own image. Asking
    // SDL for a renderer there would make it recreate the window.
    if (x11Window != 0) {
        auto image = std::make_unique<XImageTarget>(x);
        if (image->Attach(x11Window, ownWindow, &reason)) {
            if (havePalette) image->SetPalette(palette);
            target = std::move(image);
            return true;
        }
    } else {
        auto texture = std::make_unique<TextureTarget>(window, windowW, windowH);
        if (texture->Attach(&reason)) {
            target = std::move(texture);
            return true;
        }
    }
    *error = "vandrel: cannot draw into the window: " + surfaceError + "; " + reason;
    return false;
}

void WindowPresenter::Detach() {
    target.reset();
    surfaceTarget = nullptr;
    shmTarget = nullptr;
}

bool WindowPresenter::AdoptInto(Surface* screen) {
    if (shmTarget) return shmTarget->AdoptInto(screen, scale);
    return surfaceTarget && surfaceTarget->AdoptInto(screen, scale);
}

void WindowPresenter::SetPalette(const unsigned char (*colours)[3]) {
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) palette[i][c] = colours[i][c];
    havePalette = true;
    if (target) target->SetPalette(colours);
}

bool WindowPresenter::Present(const Surface& screen, const PresentPlan& plan) {
    if (!target) return true;
    PresentFrame frame{&screen, &plan, plan.full, scale, overlay, overlayX, overlayY};
    switch (target->Check(screen)) {
    case TargetCheck::Lost: return true;
    case TargetCheck::Repaint: return false;
    case TargetCheck::Remade: frame.full = true; break;
    case TargetCheck::Same: break;
    }
    target->Present(frame);
    if (target->Written().empty()) return true;
    target->Flush();
    Count(frame.full, plan);
    return true;
}

void WindowPresenter::Count(bool full, const PresentPlan& plan) {
    if (full) {
        ++fullPresents;
        return;
    }
    const std::vector<DamageRect>& written = target->Written();
    ++partialPresents;
    partialRects += static_cast<long long>(target->SceneRects());
    for (size_t i = 0; i < target->SceneRects(); ++i)
        partialBytes += static_cast<long long>(written[i].right - written[i].left) *
                        (written[i].bottom - written[i].top) * target->BytesPerPixel();
    partialChanged += 4 * plan.changed;
}
