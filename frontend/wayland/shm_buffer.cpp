#include "frontend/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {
void OnBufferRelease(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener = {OnBufferRelease};
}  // namespace

bool ShmBuffer::Create(wl_shm* shm, int w, int h, uint32_t pixelFormat) {
    Release();
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    const int fd = memfd_create("vandrel-frame", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return false;
    }
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    buffer = wl_shm_pool_create_buffer(pool, 0, w, h, w * 4, pixelFormat);
    wl_shm_pool_destroy(pool);
    close(fd);
    pixels = static_cast<uint32_t*>(memory);
    width = w;
    height = h;
    format = pixelFormat;
    wl_buffer_add_listener(buffer, &kBufferListener, this);
    return true;
}

void ShmBuffer::Release() {
    if (buffer) wl_buffer_destroy(buffer);
    if (pixels) munmap(pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    buffer = nullptr;
    pixels = nullptr;
    width = height = 0;
    busy = false;
}

PixelTarget ShmBuffer::Target() const {
    PixelTarget t;
    t.pixels = reinterpret_cast<uint8_t*>(pixels);
    t.pitch = Stride();
    t.width = width;
    t.height = height;
    t.packing = format == WL_SHM_FORMAT_XBGR8888 ? PixelPacking::FromMasks(4, 0x000000FFu, 0x0000FF00u, 0x00FF0000u)
                                                 : PixelPacking::FromMasks(4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu);
    return t;
}
