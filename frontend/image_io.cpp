#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "frontend/front_ends.h"

bool LoadPicture(const std::string& path, int w, int h, Surface* out, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        *error = "vandrel: cannot read picture '" + path + "': " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XBGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        *error = "vandrel: cannot convert picture '" + path + "': " + SDL_GetError();
        return false;
    }
    // Scale to fit, keeping the picture's shape, centred on black.
    out->Resize(w, h);
    const double scale = std::min(static_cast<double>(w) / rgba->w, static_cast<double>(h) / rgba->h);
    const int dw = std::max(1, static_cast<int>(rgba->w * scale)), dh = std::max(1, static_cast<int>(rgba->h * scale));
    const int ox = (w - dw) / 2, oy = (h - dh) / 2;
    SDL_LockSurface(rgba);
    for (int y = 0; y < dh; ++y) {
        const int sy = std::min(rgba->h - 1, static_cast<int>(y / scale));
        const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + sy * rgba->pitch);
        uint32_t* dst = out->Row(oy + y) + ox;
        for (int x = 0; x < dw; ++x) dst[x] = src[std::min(rgba->w - 1, static_cast<int>(x / scale))] & 0x00FFFFFFu;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool SavePng(const Surface& surface, const std::string& path, std::string* error) {
    std::vector<uint32_t> opaque(surface.Pixels(), surface.Pixels() + static_cast<size_t>(surface.Width()) * surface.Height());
    for (uint32_t& p : opaque) p |= 0xFF000000u;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), surface.Width(), surface.Height(), 32,
                                                        surface.Width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        *error = std::string("vandrel: cannot make picture: ") + SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        *error = "vandrel: cannot write '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

bool LoadPictureAsIs(const std::string& path, Surface* out, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        *error = "vandrel: cannot read picture '" + path + "': " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XBGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        *error = "vandrel: cannot convert picture '" + path + "': " + SDL_GetError();
        return false;
    }
    out->Resize(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch);
        uint32_t* dst = out->Row(y);
        for (int x = 0; x < rgba->w; ++x) dst[x] = src[x] & 0x00FFFFFFu;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}
