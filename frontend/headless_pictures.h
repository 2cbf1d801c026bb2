// The pictures a headless run writes: the last frame (--snapshot) and every Nth frame as
// numbered files in a folder (--frames DIR --every N), all at the full --size.
#pragma once

#include <string>

#include "platform/surface.h"
#include "shell/output_file.h"

// The scene's screen as a picture at the full size: with a scale, each scene pixel an
// N x N block (the block surface is made once and kept for the next frame).
class FullSizePicture {
public:
    FullSizePicture(int width, int height, int scale) : width(width), height(height), scale(scale) {}
    // Writes screen as a PNG to target (FindOutputTarget first); messages call it name.
    // False with a one-line message.
    bool Write(const Surface& screen, const OutputTarget& target, const std::string& name, std::string* error);

private:
    int width, height;  // the picture's size (--size)
    int scale;          // scene pixels to picture pixels, 1 to 8
    Surface blocks;     // the scaled picture, when scale > 1
};

// Every Nth frame of a run from a first tick on, as folder/frame-TICK.png, the tick
// zero-padded to the same width for every name of the run (at least six digits), so the
// names sort in order.
class FrameSeries {
public:
    // Checks that the folder is there and takes files. False with a one-line message.
    bool Start(const std::string& folder, long long every, long long first, long long lastTick, std::string* error);
    bool Due(long long tick) const { return every > 0 && tick >= first && (tick - first) % every == 0; }
    std::string FileName(long long tick) const;
    // Writes the frame of this tick. A name that stands for anything but a regular file
    // (a link into a device, a pipe) is refused. False with a one-line message.
    bool Write(long long tick, const Surface& screen, FullSizePicture& picture, std::string* error) const;

private:
    std::string folder;  // where the frames go
    long long every = 0;  // ticks from one frame to the next; 0 until started
    long long first = 0;  // the first frame's tick
    int digits = 6;       // the tick's width in the names
};
