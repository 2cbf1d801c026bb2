// The SDL/X11 host's ways to the window: SDL's window surface (16, 24 and 32-bit X
// screens: one shared-memory image copy per rectangle, or the screen drawn in place), an
// X image of our own put on the desktop connection where SDL has no surface (8-bit and
// 30-bit X screens), and a streaming texture without X.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/core/present_target.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct _XDisplay;
struct _XImage;
struct _XGC;

class SdlSurfaceTarget : public MemoryTarget {
public:
    explicit SdlSurfaceTarget(SDL_Window* window) : window(window) {}
    // False when SDL offers no surface of a format the blocks can be packed into.
    bool Attach();

    const char* Name() const override { return "window surface"; }
    TargetCheck Check(const Surface& screen) override;
    void Flush() override;

    // At scale 1 with 8-bit channels: screen draws straight into the window's memory (in
    // its channel order). False, screen unchanged, when the memory cannot be used so.
    bool AdoptInto(Surface* screen);

private:
    SDL_Window* window;              // not owned
    SDL_Surface* surface = nullptr;  // owned by SDL, valid until the window's size changes
    Surface* adopted = nullptr;      // the screen drawing straight into surface; not owned
};

class XImageTarget : public MemoryTarget {
public:
    // display: the host's X connection, kept open by the host for the target's life.
    explicit XImageTarget(_XDisplay* display) : display(display) {}
    ~XImageTarget() override;
    XImageTarget(const XImageTarget&) = delete;
    XImageTarget& operator=(const XImageTarget&) = delete;

    // A window-sized image in the window's format. ownWindow: the saver made the window,
    // so its colour table may be chosen. False with a reason.
    bool Attach(uint64_t window, bool ownWindow, std::string* error);

    const char* Name() const override { return "X image"; }
    void Flush() override;
    void SetPalette(const unsigned char (*colours)[3]) override;

private:
    void BuildColourTable();
    void FreeColours();

    _XDisplay* display;                    // not owned
    uint64_t xWindow = 0;                  // the window the image is put into
    _XImage* image = nullptr;              // window-sized, in the window's format
    _XGC* gc = nullptr;                    // for putting the image
    bool indexed = false;                  // the window shows 8-bit colour-table pixels
    uint64_t colourmap = 0;                // the window's colour table, for allocating palette colours
    std::vector<unsigned long> allocated;  // pixel values allocated in it, freed on detach
    unsigned char palette[256][3] = {};    // the scene's colours for an indexed window
    bool havePalette = false;              // palette holds the scene's colours
    std::vector<uint8_t> colourTable;      // 5:5:5 colour to pixel value for an indexed window
};

// Our own shared-memory image put on the desktop connection (MIT-SHM), where the X
// server offers it and the window is true colour with 32-bit pixels: SDL's window
// surface waits for the server's reply after every frame, which wakes the saver a
// second time each tick; this one only flushes. The server's note that it has read
// the image (it arrives long before the next tick) is taken before the next frame.
class ShmImageTarget : public MemoryTarget {
public:
    // host: the host's X connection, naming the display this target opens its own connection to.
    explicit ShmImageTarget(_XDisplay* host) : host(host) {}
    ~ShmImageTarget() override;
    ShmImageTarget(const ShmImageTarget&) = delete;
    ShmImageTarget& operator=(const ShmImageTarget&) = delete;

    // A window-sized shared image in the window's format. False with a reason (no
    // MIT-SHM on this server, another depth, a shared segment refused).
    bool Attach(uint64_t window, std::string* error);
    // At scale 1: screen draws straight into the shared image, as on SDL's surface.
    bool AdoptInto(Surface* screen);

    const char* Name() const override { return "shared X image"; }
    TargetCheck Check(const Surface& screen) override;
    void BeforeDrawing() override;
    void Flush() override;

private:
    // From this many single pixels a frame on, they go out as one clipped put.
    static constexpr size_t kBatchedPoints = 8;

    void Release();
    // Puts one rectangle of the image at the same place of the window; the last put of
    // a frame asks for the server's note.
    void Put(const DamageRect& r, bool last);
    // Puts the frame's single pixels at once: their bounding box, clipped to them.
    void PutPoints(bool last);

    _XDisplay* host;               // the host's connection; not owned
    _XDisplay* display = nullptr;  // our own connection, owned
    uint64_t xWindow = 0;          // the window the image is put into
    _XImage* image = nullptr;      // window-sized, in the window's format, its pixels shared
    _XGC* gc = nullptr;          // for putting the image
    int segment = -1;            // the shared memory segment, removed once attached
    void* shared = nullptr;      // its address here
    bool attached = false;       // the server has attached the segment
    int completionType = 0;      // the event type of the server's note that it read the image
    bool awaitingRead = false;   // a put went out whose note has not been taken yet
    // A clip rectangle laid out as X's own (checked where X's header is seen).
    struct ClipRect {
        short x, y;                    // top-left corner
        unsigned short width, height;  // size
    };
    std::vector<ClipRect> clip;    // the single pixels of the frame being put, as a clip list
};

class TextureTarget : public PresentTarget {
public:
    TextureTarget(SDL_Window* window, int width, int height) : window(window), width(width), height(height) {}
    ~TextureTarget() override;
    TextureTarget(const TextureTarget&) = delete;
    TextureTarget& operator=(const TextureTarget&) = delete;

    bool Attach(std::string* error);

    const char* Name() const override { return "streaming texture"; }
    void Present(const PresentFrame& frame) override;
    void Flush() override;
    int Width() const override { return width; }
    int Height() const override { return height; }

private:
    // Makes *texture w x h unless it is already; false when it cannot be had.
    bool Fit(SDL_Texture** texture, int* w, int* h, int wantW, int wantH);

    SDL_Window* window;                     // not owned
    int width, height;                      // the window's size
    SDL_Renderer* renderer = nullptr;       // owned
    SDL_Texture* texture = nullptr;         // streaming, the screen's format and size
    int textureW = 0, textureH = 0;         // its size
    SDL_Texture* overlayTexture = nullptr;  // the -fps box's copy
    int overlayW = 0, overlayH = 0;         // its size
};
