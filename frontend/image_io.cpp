#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "frontend/front_ends.h"
#include "frontend/core/picture_fit.h"
#include "frontend/core/picture_header.h"
#include "frontend/jpeg_decode.h"
#include "shell/output_file.h"
#include "shell/saver_window.h"

namespace {
// Standard error pointed at /dev/null while it lives: the decoders' libraries (libpng,
// libtiff) print raw lines of their own about damaged files, where the saver says in
// one line of its own what went wrong. Pictures are read before any other thread runs.
class QuietStandardError {
public:
    QuietStandardError() : saved(dup(2)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved < 0) return;
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved;  // the real standard error, put back on destruction
};

// SDL_image, loaded the first time a picture file is read or written: with its decoders'
// libraries (PNG, TIFF, WebP and theirs) it is over half a megabyte of the program's
// memory, and most runs read no picture file (a black start, the desktop read from X).
struct PictureLibrary {
    decltype(&IMG_Load) load = nullptr;           // IMG_Load
    decltype(&IMG_SavePNG_RW) savePng = nullptr;  // IMG_SavePNG_RW
    std::string missing;                          // why it could not be loaded; empty = loaded
};

const PictureLibrary& Pictures() {
    static const PictureLibrary library = [] {
        PictureLibrary l;
        // Kept loaded for the life of the process.
        void* handle = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            l.load = reinterpret_cast<decltype(&IMG_Load)>(dlsym(handle, "IMG_Load"));
            l.savePng = reinterpret_cast<decltype(&IMG_SavePNG_RW)>(dlsym(handle, "IMG_SavePNG_RW"));
        }
        if (!l.load || !l.savePng) {
            const char* why = dlerror();
            l.missing =
                std::string("the SDL2_image library cannot be loaded") + (why ? std::string(" (") + why + ")" : "");
        }
        return l;
    }();
    return library;
}

// SDL_image's reason, or a plain one when it gives none.
std::string DecoderReason() {
    const char* said = IMG_GetError();
    return said && *said ? said : "the picture data is damaged or in a form that cannot be decoded";
}

// Decodes the picture at path into 0x00BBGGRR pixels, or null with a one-line message.
// The size comes from the header first: a picture too large to decode is refused
// before the decoder allocates for it. A JPEG is decoded no larger than need asks.
SDL_Surface* DecodePicture(const std::string& path, const PictureNeed& need, std::string* error) {
    const std::string failure = "vandrel: cannot read picture '" + path + "': ";
    PictureHeader header;
    std::string reason;
    if (!ReadPictureHeader(path, &header, &reason) || !PictureSizeAllowed(header.width, header.height, &reason)) {
        *error = failure + reason;
        return nullptr;
    }
    QuietStandardError quiet;
    if (header.format == PictureFormat::Jpeg) {
        bool handled = true;
        SDL_Surface* jpeg = DecodeJpeg(path, need, &handled, &reason);
        if (handled && !jpeg) *error = failure + (reason.empty() ? "the JPEG data is damaged" : reason);
        if (handled) return jpeg;
    }
    if (!DecodeCostAllowed(header.width, header.height, header.width * header.height * 4, need, &reason)) {
        *error = failure + reason;
        return nullptr;
    }
    if (!Pictures().missing.empty()) {
        *error = failure + Pictures().missing;
        return nullptr;
    }
    SDL_ClearError();
    SDL_Surface* loaded = Pictures().load(path.c_str());
    if (!loaded) {
        *error = failure + DecoderReason();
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

// The picture at path, decoded for need, as a surface at its decoded size.
bool DecodeInto(const std::string& path, const PictureNeed& need, Surface* out, std::string* error) {
    SDL_Surface* rgba = DecodePicture(path, need, error);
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
}  // namespace

bool LoadPicture(const std::string& path, int w, int h, Surface* out, std::string* error) {
    PictureNeed need;
    need.width = w;
    need.height = h;
    Surface picture;
    if (!DecodeInto(path, need, &picture, error)) return false;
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
    bool ok = Pictures().missing.empty();
    if (!ok) reason = Pictures().missing;
    ok = ok && file.Open(target, &reason);
    if (ok) {
        SDL_RWops* rw = SDL_RWFromFP(file.Stream(), SDL_FALSE);
        ok = rw && Pictures().savePng(s, rw, 0) == 0;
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

bool LoadPictureAsIs(const std::string& path, int coverW, int coverH, Surface* out, std::string* error) {
    PictureNeed need;
    need.width = coverW;
    need.height = coverH;
    need.cover = true;
    return DecodeInto(path, need, out, error);
}

bool LoadOnePictureOf(const std::vector<std::string>& pictures, uint32_t pick, int coverW, int coverH, Surface* out,
                      std::string* said) {
    constexpr size_t kTries = 8;
    const size_t tries = std::min(pictures.size(), kTries);
    for (size_t i = 0; i < tries; ++i) {
        std::string error;
        if (LoadPictureAsIs(pictures[(pick + i) % pictures.size()], coverW, coverH, out, &error)) return true;
        *said += error + (i + 1 == tries ? "; starting from black\n" : "; trying another\n");
    }
    return false;
}
