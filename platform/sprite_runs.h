// Sprite frames kept as their opaque pixels only. A frame of a sheet whose mask is pure
// black (drawn) and white (clear), with the sheet black wherever the mask is white, is
// drawn by the masked blit as a plain copy of its opaque pixels: dst AND white leaves a
// 0x00BBGGRR pixel as it is, and OR black adds nothing. So each frame is stored as runs
// of opaque pixels along its rows, their colours packed one after another in one array,
// and drawing copies the runs: no mask is read and no clear pixel is touched.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface.h"

class SpriteRuns {
public:
    // Adds the w x h frame at (sx, sy) of sheet and mask (pictures of the same size; the
    // part outside them is left out, as the masked blit clips it) and returns its number,
    // or -1 when its pixels are not of that pure kind, so it must go through MaskedBlit.
    int AddFrame(const Surface& mask, const Surface& sheet, int sx, int sy, int w, int h);

    // Draws frame `index` with its top-left at (x, y) of dst, clipped to dst, exactly as
    // MaskedBlit of the same block would (dst's damage record gets the same rectangle).
    void Draw(Surface* dst, int index, int x, int y) const;

    int Frames() const { return static_cast<int>(frames.size()); }
    // Opaque pixels held, over all frames.
    size_t Pixels() const { return colours.size(); }
    void Clear();

private:
    // One stretch of opaque pixels on a row of a frame.
    struct Run {
        int16_t row;     // rows below the frame's top
        int16_t column;  // columns right of the frame's left
        int32_t length;  // pixels
        int32_t first;   // index of its first colour in colours
    };
    // One frame: where its runs are, and the block the masked blit would clip and record.
    struct Frame {
        int32_t firstRun;  // index of its first run in runs
        int32_t runCount;  // runs, top row first, left to right within a row
        int16_t left;      // the part inside the sheet, relative to the frame's top-left
        int16_t top;
        int16_t right;
        int16_t bottom;
    };
    std::vector<Frame> frames;       // by number
    std::vector<Run> runs;           // every frame's runs, frame after frame
    std::vector<uint32_t> colours;   // every run's pixels, run after run
};
