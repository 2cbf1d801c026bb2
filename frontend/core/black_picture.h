// A black picture the size of the screen that costs no memory: fresh anonymous pages
// mapped read-only, which the kernel backs with its one shared page of zeros however
// often they are read. A black start offers it as the desktop the scene reads from
// instead of keeping a screen-sized copy of black.
#pragma once

#include <cstddef>

#include "platform/surface.h"

class BlackPicture {
public:
    BlackPicture() = default;
    BlackPicture(const BlackPicture&) = delete;
    BlackPicture& operator=(const BlackPicture&) = delete;
    ~BlackPicture();

    // Makes it width x height (the old one goes); false, and empty, when there is no
    // address space for it or the size is not positive.
    bool Make(int width, int height);
    // The picture (0x00000000 everywhere), or null when none was made. Only for reading:
    // a write would fault.
    const Surface* Picture() const { return surface.Width() > 0 ? &surface : nullptr; }

private:
    void Release();

    void* memory = nullptr;  // the read-only mapping, null when none
    size_t bytes = 0;        // its length
    Surface surface;         // adopts the mapping
};
