#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "frontend/front_ends.h"
#include "frontend/core/picture_fit.h"
#include "frontend/core/picture_header.h"
#include "shell/output_file.h"
#include "shell/saver_window.h"

namespace {
// Decodes the picture at path into 0x00BBGGRR pixels, or null with a one-line message.
// The size comes from the header first: a picture too large to decode is refused
// before the decoder allocates for it.
SDL_Surface* DecodePicture(const std::string& path, std::string* error) {
    const std::string failure = "vandrel: cannot read picture '" + path + "': ";
    PictureHeader header;
    std::string reason;
    if (!ReadPictureHeader(path, &header, &reason) || !PictureSizeAllowed(header.width, header.height, &reason)) {
        *error = failure + reason;
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        *error = failure + IMG_GetError();
        return nullptr;
    }
    // The decoder's own idea of the size is held to the same limit.
    if (!PictureSizeAllowed(loaded->w, loaded->h, &reason)) {
        SDL_FreeSurface(loaded);
        *error = failure + reason;
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XBGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) *error = "vandrel: cannot convert picture '" + path + "': " + SDL_GetError();
    return rgba;
}
}  // namespace

bool LoadPicture(const std::string& path, int w, int h, Surface* out, std::string* error) {
    Surface picture;
    if (!LoadPictureAsIs(path, &picture, error)) return false;
    // Keeping the picture's shape, centred on black.
    FitPicture(picture, w, h, out, PictureFit::Inside);
    if (out->Width() == w && out->Height() == h) return true;
    *error = NotEnoughMemoryMessage(w, h);
    return false;
}

bool SavePng(const Surface& surface, const std::string& path, std::string* error) {
    OutputTarget target;
    std::string reason;
    if (!FindOutputTarget(path, false, &target, &reason)) {
        *error = "vandrel: cannot write '" + path + "': " + reason;
        return false;
    }
    return SavePng(surface, target, path, error);
}

bool SavePng(const Surface& surface, const OutputTarget& target, const std::string& name, std::string* error) {
    const std::string failure = "vandrel: cannot write '" + name + "': ";
    std::string reason;
    const int w = surface.Width(), h = surface.Height();
    std::vector<uint32_t> opaque;
    try {
        opaque.resize(static_cast<size_t>(w) * h);
    } catch (const std::bad_alloc&) {
        *error = failure + "not enough memory";
        return false;
    }
    // Row by row through Row(), so a surface drawing into a window's memory (rows a pitch
    // apart, red and blue exchanged) is written as it looks.
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = surface.Row(y);
        uint32_t* out = opaque.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) out[x] = (surface.RedHigh() ? SwapRedBlue(row[x]) : row[x]) | 0xFF000000u;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), surface.Width(), surface.Height(), 32,
                                                        surface.Width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        *error = std::string("vandrel: cannot make picture: ") + SDL_GetError();
        return false;
    }
    // Every byte must reach the file: a short write (a full disk, /dev/full) fails the
    // save, and a regular file is only put in place once it is whole.
    OutputFile file;
    bool ok = file.Open(target, &reason);
    if (ok) {
        SDL_RWops* rw = SDL_RWFromFP(file.Stream(), SDL_FALSE);
        ok = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
        if (!ok) reason = IMG_GetError();
        if (rw) SDL_RWclose(rw);
        ok = ok && file.Commit(&reason);
    }
    SDL_FreeSurface(s);
    if (!ok) {
        file.Abandon();
        *error = failure + reason;
        return false;
    }
    return true;
}

bool LoadPictureAsIs(const std::string& path, Surface* out, std::string* error) {
    SDL_Surface* rgba = DecodePicture(path, error);
    if (!rgba) return false;
    if (!out->TryResize(rgba->w, rgba->h)) {
        *error = "vandrel: cannot read picture '" + path + "': not enough memory for it";
        SDL_FreeSurface(rgba);
        return false;
    }
    SDL_LockSurface(rgba);
    const size_t pitch = static_cast<size_t>(rgba->pitch);
    for (int y = 0; y < rgba->h; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                                static_cast<size_t>(y) * pitch);
        uint32_t* dst = out->Row(y);
        for (int x = 0; x < rgba->w; ++x) dst[x] = src[x] & 0x00FFFFFFu;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}
