// Copies the screen surface to an SDL window, each scene pixel as an N x N block,
// converted to the window's pixel format in the same pass. Three ways to the window:
// SDL's window surface where SDL offers one (16, 24 and 32-bit X screens: one
// shared-memory image copy per rectangle); an image of our own put with Xlib where it
// does not (8-bit and 30-bit X screens); a streaming texture without X.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/core/block_scale.h"
#include "frontend/core/present_plan.h"
#include "platform/surface.h"

struct _XDisplay;
struct _XImage;
struct _XGC;

class WindowPresenter {
public:
    WindowPresenter() = default;
    ~WindowPresenter() { Detach(); }
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Prepares copying to the window at windowW x windowH, showing each screen pixel as
    // scale x scale window pixels. x11Window: the X window behind it (0 without X), used
    // when SDL has no surface for it; ownWindow: the saver made it (so its colour table
    // may be chosen). False with a message when no way works.
    bool Attach(SDL_Window* window, uint64_t x11Window, bool ownWindow, int windowW, int windowH, int scale,
                std::string* error);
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
    int WindowWidth() const { return width; }
    int WindowHeight() const { return height; }

    // Copies the planned rectangles of screen to the window, then the overlay if any.
    // False when what the window showed is lost (SDL remade its memory): the screen must
    // be repainted whole, then presented again.
    bool Present(const Surface& screen, const PresentPlan& plan);

    bool UsesWindowSurface() const { return windowSurface != nullptr; }
    bool DrawsInPlace() const { return adopted != nullptr; }
    const char* PathName() const;

    // What was copied so far, for measuring: partial copies (the normal case) and whole-window ones.
    long long partialPresents = 0;  // Present calls that copied only changes
    long long partialBytes = 0;     // bytes of window pixels they wrote
    long long partialRects = 0;     // rectangles they copied
    long long partialChanged = 0;   // bytes of the changes recorded for them, before merging
    long long fullPresents = 0;     // whole-window copies

private:
    bool AttachWindowSurface();
    bool AttachImage(uint64_t x11Window, bool ownWindow, std::string* error);
    void BuildColourTable();
    // Copies one screen rectangle into the target memory and notes the window rectangle.
    void CopyRect(const Surface& screen, const DamageRect& r);
    void Flush();
    // Without X: the screen through a streaming texture stretched over the window.
    void PresentTexture(const Surface& screen, const PresentPlan& plan);
    // What became of SDL's window surface since the last frame.
    enum class SurfaceCheck { Same, Remade, Lost, Repaint };
    SurfaceCheck FollowWindowSurface(const Surface& screen);
    // Lays the overlay (already in window pixels) into its corner of the target memory.
    void ComposeOverlay();

    SDL_Window* window = nullptr;  // not owned
    int scale = 1;                 // window pixels per screen pixel, each way
    int width = 0, height = 0;     // the window size attached to
    PixelTarget target;            // where blocks are written: the window surface or the image

    SDL_Surface* windowSurface = nullptr;  // owned by SDL, valid until the window's size changes
    Surface* adopted = nullptr;            // the screen drawing straight into windowSurface; not owned

    _XDisplay* display = nullptr;          // our own connection for the image path
    uint64_t xWindow = 0;                  // the window the image is put into
    _XImage* image = nullptr;              // window-sized, in the window's format
    _XGC* gc = nullptr;                    // for putting the image
    bool indexed = false;                  // the window shows 8-bit colour-table pixels
    uint64_t colourmap = 0;                // the window's colour table, for allocating palette colours
    std::vector<unsigned long> allocated;  // pixel values allocated in it, freed on detach
    unsigned char palette[256][3] = {};    // the scene's colours for an indexed window
    bool havePalette = false;              // palette holds the scene's colours
    std::vector<uint8_t> colourTable;      // 5:5:5 colour to pixel value for an indexed window

    SDL_Renderer* renderer = nullptr;  // the fallback path without X
    SDL_Texture* texture = nullptr;    // streaming, the screen's format and size
    int textureW = 0, textureH = 0;    // the texture's size

    std::vector<SDL_Rect> sdlRects;         // window rectangles written this Present
    const Surface* overlay = nullptr;       // laid over the window last; not owned
    int overlayX = 0, overlayY = 0;         // where, in window pixels
    SDL_Texture* overlayTexture = nullptr;  // the overlay's copy on the path without X
    int overlayW = 0, overlayH = 0;         // its size
};
