// Shows the screen surface in an SDL window, each scene pixel as an N x N block, through
// one of the host's targets (see sdl_targets.h): SDL's window surface where SDL offers
// one, an X image where it does not, a streaming texture without X. Counts what it
// copies, for the presentation report.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/core/present_plan.h"
#include "frontend/core/present_target.h"
#include "platform/surface.h"

struct SDL_Window;
struct _XDisplay;
class SdlSurfaceTarget;
class ShmImageTarget;

class WindowPresenter {
public:
    WindowPresenter() = default;
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Prepares showing the screen in the window at windowW x windowH, each screen pixel
    // as scale x scale window pixels. x: the host's X connection and x11Window the X
    // window behind the SDL one (null and 0 without X), used when SDL has no surface for
    // it; ownWindow: the saver made it (so its colour table may be chosen). False with a
    // message when no way works.
    bool Attach(SDL_Window* window, _XDisplay* x, uint64_t x11Window, bool ownWindow, int windowW, int windowH,
                int scale, std::string* error);
    void Detach();

    // At scale 1 on a window surface with 8-bit channels, makes screen draw straight into
    // the window's memory (in its channel order), so presenting copies nothing. False
    // when the window's memory cannot be used that way; screen is unchanged then.
    bool AdoptInto(Surface* screen);

    // The 256 colours an 8-bit screen shows the scene with.
    void SetPalette(const unsigned char (*palette)[3]);

    // A small picture laid over the window at (x, y) in window pixels after the scene's
    // changes, with every Present (the -fps line). Not owned; null removes it.
    void SetOverlay(const Surface* box, int x, int y) {
        overlay = box;
        overlayX = x;
        overlayY = y;
    }

    int Scale() const { return scale; }
    int WindowWidth() const { return target ? target->Width() : width; }
    int WindowHeight() const { return target ? target->Height() : height; }

    // Before the scene draws: waits, where the window shares the screen's memory, until
    // the last frame has been read from it.
    void BeforeDrawing() {
        if (target) target->BeforeDrawing();
    }
    // Copies the planned rectangles of screen to the window, then the overlay if any.
    // False when what the window showed is lost (SDL remade its memory): the screen must
    // be repainted whole, then presented again.
    bool Present(const Surface& screen, const PresentPlan& plan);

    const char* PathName() const { return target ? target->Name() : "nothing"; }
    // The target in use, for tests that read the window's memory back; null when detached.
    const PresentTarget* Target() const { return target.get(); }

    // What was copied so far, for measuring: partial copies (the normal case) and whole-window ones.
    long long partialPresents = 0;  // Present calls that copied only changes
    long long partialBytes = 0;     // bytes of window pixels they wrote
    long long partialRects = 0;     // rectangles they copied
    long long partialChanged = 0;   // bytes of the changes recorded for them, before merging
    long long fullPresents = 0;     // whole-window copies

private:
    void Count(bool full, const PresentPlan& plan);

    std::unique_ptr<PresentTarget> target;      // the way to the window; null when detached
    SdlSurfaceTarget* surfaceTarget = nullptr;  // target, when it is SDL's window surface
    ShmImageTarget* shmTarget = nullptr;        // target, when it is our own shared image
    int scale = 1;                              // window pixels per screen pixel, each way
    int width = 0, height = 0;                  // the window size attached to
    const Surface* overlay = nullptr;           // laid over the window last; not owned
    int overlayX = 0, overlayY = 0;             // where, in window pixels
    unsigned char palette[256][3] = {};         // the scene's colours, for a target made after they came
    bool havePalette = false;                   // palette holds them
};
