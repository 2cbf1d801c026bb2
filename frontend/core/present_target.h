// The ways a frame reaches a window. A presenter hands each frame (the screen surface,
// the plan of what changed on it, the scale and the -fps box) to one target, then
// flushes it. A target whose window pixels are memory the host can write (SDL's window
// surface, an X image, a DIB section, a Wayland buffer) derives from MemoryTarget,
// which does the block scaling, the pixel format and the overlay for all of them; only
// telling the window which rectangles changed is the host's.
#pragma once

#include <vector>

#include "frontend/core/block_scale.h"
#include "frontend/core/present_plan.h"
#include "platform/surface.h"

// One frame to show.
struct PresentFrame {
    const Surface* screen = nullptr;   // the scene's screen surface
    const PresentPlan* plan = nullptr;  // what changed on it
    bool full = false;                 // show the whole screen, whatever the plan says
    int scale = 1;                     // window pixels per screen pixel, each way
    const Surface* overlay = nullptr;  // laid over the window last, in window pixels (the -fps box); may be null
    int overlayX = 0, overlayY = 0;    // where, in window pixels
};

// What became of a target's window since the last frame.
enum class TargetCheck {
    Same,     // as before
    Remade,   // its memory was remade: the next frame must be shown whole
    Repaint,  // the screen surface's own memory moved: it must be repainted whole first
    Lost,     // there is nowhere to draw now: the frame is dropped
};

class PresentTarget {
public:
    virtual ~PresentTarget() = default;

    // The path's name, for the presentation report.
    virtual const char* Name() const = 0;
    // Looks at the window before a frame (its size or memory may have changed).
    virtual TargetCheck Check(const Surface&) { return TargetCheck::Same; }
    // Called before the scene draws into memory it shares with the window system: returns
    // once the window system has read the frame last put from it, so no frame is shown
    // half drawn.
    virtual void BeforeDrawing() {}
    // Writes the frame's rectangles and points (or the whole screen) and the overlay.
    virtual void Present(const PresentFrame& frame) = 0;
    // Makes what Present wrote show.
    virtual void Flush() = 0;
    // The 256 colours a palette window shows the scene with (ignored by true colour).
    virtual void SetPalette(const unsigned char (*)[3]) {}

    // The window's size in its own pixels, as attached.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Window rectangles the last Present wrote, the scene's first, then the overlay's.
    const std::vector<DamageRect>& Written() const { return written; }
    // How many of Written() are the scene's.
    size_t SceneRects() const { return sceneRects; }
    // How many of the scene's are single pixels (each a block at scale N), the last of them.
    size_t ScenePoints() const { return scenePoints; }
    // Bytes per window pixel, for the presentation report.
    virtual int BytesPerPixel() const { return 4; }

protected:
    std::vector<DamageRect> written;  // window rectangles of the last Present
    size_t sceneRects = 0;            // how many of them are the scene's
    size_t scenePoints = 0;           // how many of those, the last, are single pixels
};

// A target whose window pixels are memory: frames are block-scaled into it in the
// window's pixel format. When the screen surface is that memory itself (drawn in
// place), only the changed rectangles are named, nothing is copied.
class MemoryTarget : public PresentTarget {
public:
    void Present(const PresentFrame& frame) override;
    int BytesPerPixel() const override { return memory.packing.bytesPerPixel; }
    int Width() const override { return memory.width; }
    int Height() const override { return memory.height; }

    // The window's memory, for tests and hosts that read it back.
    const PixelTarget& Memory() const { return memory; }

protected:
    PixelTarget memory;     // the window's pixels; pixels null while there are none
    bool inPlace = false;   // the screen surface draws straight into memory (scale 1)

private:
    void Copy(const Surface& screen, const DamageRect& r, int scale);
    void LayOverlay(const PresentFrame& frame);
};
