// A wl_buffer in shared memory, 4 bytes a pixel: in the scene's own layout (0x00BBGGRR is
// wl_shm's XBGR8888) where the compositor takes it, so copying needs no conversion, else
// XRGB8888.
#pragma once

#include <cstdint>

#include "frontend/core/block_scale.h"

struct wl_buffer;
struct wl_shm;

class ShmBuffer {
public:
    ShmBuffer() = default;
    ~ShmBuffer() { Release(); }
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    // A width x height buffer of the given wl_shm format (4 bytes a pixel). False when
    // shared memory cannot be had.
    bool Create(wl_shm* shm, int width, int height, uint32_t format);
    void Release();

    wl_buffer* Buffer() const { return buffer; }
    // The pixels as a block-scaling target, in the buffer's channel order.
    PixelTarget Target() const;
    uint32_t* Pixels() const { return pixels; }
    int Width() const { return width; }
    int Height() const { return height; }
    int Stride() const { return width * 4; }

    bool busy = false;  // the compositor holds it (attached, not yet released)

private:
    wl_buffer* buffer = nullptr;  // the compositor's handle
    uint32_t* pixels = nullptr;   // our mapping of the memory
    int width = 0, height = 0;    // in pixels
    uint32_t format = 0;          // the wl_shm format
};
