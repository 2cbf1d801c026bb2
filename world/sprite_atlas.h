// The sprite atlas: frame numbers to rectangles of the sprite sheet, and the palette.
#pragma once

// One frame of the sprite sheet.
struct SpriteFrame {
    int width;   // frame width in pixels
    int height;  // frame height in pixels
    int sheetX;  // left column of the frame in the sheet
    int sheetY;  // top row of the frame in the sheet
};

constexpr int kSpriteFrameCount = 1180;     // frames the sheet holds
constexpr int kSpriteFrameCapacity = 1500;  // room in the world's frame table
constexpr int kSheetWidth = 640;            // sprite sheet and mask size
constexpr int kSheetHeight = 1277;

// The frame table of the shipped sheet; written by the sprite generator together with
// the sheet itself, so the two cannot drift apart.
extern const SpriteFrame kSpriteFrames[kSpriteFrameCount];

// Fills the 256-colour palette (red, green, blue per entry).
void BuildPalette(unsigned char palette[256][3]);
