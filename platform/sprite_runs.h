// Sprite frames kept as their opaque pixels only. A frame of a sheet whose mask is pure
// black (drawn) and white (clear), with the sheet black wherever the mask is white, is
// drawn by the masked blit as a plain copy of its opaque pixels: dst AND white leaves a
// 0x00BBGGRR pixel as it is, and OR black adds nothing. So each frame is stored as runs
// of opaque pixels along its rows, their colours packed one after another in one array,
// and drawing copies the runs: no mask is read and no clear pixel is touched.
// The art has a few dozen colours: each pixel is kept as a byte, its number in a table of
// up to 256 colours, a quarter of the memory (and of the cache lines a draw reads).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/surface.h"

class SpriteRuns {
public:
    // Adds the w x h frame at (sx, sy) of sheet and mask (pictures of the same size; the
    // part outside them is left out, as the masked blit clips it) and returns its number,
    // or -1 when its pixels are not of that pure kind, or would take the colour table past
    // 256 colours, so it must go through MaskedBlit.
    int AddFrame(const Surface& mask, const Surface& sheet, int sx, int sy, int w, int h);
    // After the last AddFrame: gives back the room the arrays grew into while frames were
    // added (up to twice what they hold) and the colour index used to build them.
    void FinishAdding();

    // Draws frame `index` with its top-left at (x, y) of dst, clipped to dst, exactly as
    // MaskedBlit of the same block would (dst's damage record gets the same rectangle).
    void Draw(Surface* dst, int index, int x, int y) const;

    int Frames() const { return static_cast<int>(frames.size()); }
    // Opaque pixels held, over all frames.
    size_t Pixels() const { return colours.size(); }
    // Distinct colours among them.
    int Colours() const { return paletteCount; }
    void Clear();

private:
    // One stretch of opaque pixels on a row of a frame; its colours follow the previous
    // run's in colours.
    struct Run {
        int16_t row;     // rows below the frame's top
        int16_t column;  // columns right of the frame's left
        int16_t length;  // pixels
    };
    // One frame: where its runs and colours are, and the block the masked blit would clip and record.
    struct Frame {
        int32_t firstRun;     // index of its first run in runs
        int32_t runCount;     // runs, top row first, left to right within a row
        int32_t firstColour;  // index of its first run's first colour in colours
        int16_t left;         // the part inside the sheet, relative to the frame's top-left
        int16_t top;
        int16_t right;
        int16_t bottom;
    };
    // The number of a colour in palette, adding it when new; -1 when the table is full.
    int ColourIndex(uint32_t colour);

    std::vector<Frame> frames;                           // by number
    std::vector<Run> runs;                               // every frame's runs, frame after frame
    std::vector<uint8_t> colours;                        // every run's pixels as numbers in palette, run after run
    uint32_t palette[256] = {};                          // the colours the numbers stand for
    int paletteCount = 0;                                // entries of palette in use
    std::unordered_map<uint32_t, uint8_t> paletteIndex;  // colour -> number while adding; empty after FinishAdding
};
