#include "frontend/headless_pictures.h"

#include <cstdio>

#include "frontend/core/block_scale.h"
#include "frontend/front_ends.h"
#include "shell/saver_window.h"

bool FullSizePicture::Write(const Surface& screen, const OutputTarget& target, const std::string& name,
                            std::string* error) {
    if (scale <= 1) return SavePng(screen, target, name, error);
    if ((blocks.Width() != width || blocks.Height() != height) && !blocks.TryResize(width, height)) {
        *error = NotEnoughMemoryMessage(width, height);
        return false;
    }
    const PixelTarget pixels{reinterpret_cast<uint8_t*>(blocks.Pixels()), width * 4, width, height,
                             PixelPacking::FromMasks(4, 0x0000FF, 0x00FF00, 0xFF0000)};
    CopyScaled(screen, {0, 0, screen.Width(), screen.Height()}, scale, pixels);
    return SavePng(blocks, target, name, error);
}

bool FrameSeries::Start(const std::string& path, long long n, long long firstTick, long long lastTick,
                        std::string* error) {
    std::string reason;
    if (!CheckOutputFolder(path, &reason)) {
        *error = "vandrel: cannot write frames to '" + path + "': " + reason;
        return false;
    }
    folder = path;
    every = n;
    first = firstTick;
    digits = 6;
    for (long long limit = 1000000; lastTick >= limit; limit *= 10) ++digits;
    return true;
}

std::string FrameSeries::FileName(long long tick) const {
    char name[40];
    std::snprintf(name, sizeof name, "frame-%0*lld.png", digits, tick);
    return (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
}

bool FrameSeries::Write(long long tick, const Surface& screen, FullSizePicture& picture, std::string* error) const {
    const std::string file = FileName(tick);
    OutputTarget target;
    std::string reason;
    if (!FindOutputTarget(file, true, &target, &reason)) {
        *error = "vandrel: cannot write '" + file + "': " + reason;
        return false;
    }
    return picture.Write(screen, target, file, error);
}
