// The -fps line: frames per second and CPU load, in the window's bottom-left corner, as
// XScreenSaver's hacks show it. It is composed into a small box of its own from the
// screen surface's pixels under it, so the scene's surfaces never hold it; the presenter
// copies the box over the window after the scene's changes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/surface.h"

class FpsOverlay {
public:
    // A frame reached the window at nowMilliseconds; cpuMilliseconds is the process's
    // CPU time so far. The line is worked out afresh once a second.
    void FrameShown(int64_t nowMilliseconds, int64_t cpuMilliseconds);

    // The line as it reads now, e.g. "FPS: 33.3  CPU: 4%".
    const std::string& Text() const { return text; }

    // Where the box lies in a window of width x height.
    DamageRect Box(int width, int height) const;

    // Makes box the pixels under Box() of a windowW x windowH window that shows screen at
    // scale (each screen pixel as scale x scale, the last ones stretched to the edges),
    // dimmed, with the line over them in window pixels. windowW < 0: the screen's size.
    void Compose(const Surface& screen, Surface* box, int scale = 1, int windowW = -1, int windowH = -1) const;

private:
    std::string text = "FPS: --  CPU: --";  // the line until a second has passed
    int64_t windowStart = -1;               // when the current count began; -1 = not yet
    int64_t cpuStart = 0;                   // CPU time then
    int frames = 0;                         // frames shown since then
};
