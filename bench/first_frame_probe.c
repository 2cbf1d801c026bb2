/* Preloaded into the saver by bench/measure_window.sh: notes the wall-clock time at which
 * the program first hands pixels to the window (the calls through which a frame reaches
 * an SDL window or the X server), so exec-to-first-frame can be measured from outside,
 * for any build. The times go to the file named by VANDREL_PROBE_FILE: one line per call
 * for the first two frames, "<calls> <seconds>.<nanoseconds>". */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int frames_seen; /* calls noted so far */

static void note_frame(void) {
    if (frames_seen >= 2) return;
    ++frames_seen;
    const char *path = getenv("VANDREL_PROBE_FILE");
    if (!path) return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    FILE *out = fopen(path, "a");
    if (!out) return;
    fprintf(out, "%d %lld.%09ld\n", frames_seen, (long long)now.tv_sec, now.tv_nsec);
    fclose(out);
}

#define FORWARD(name, ret, params, args)                      \
    ret name params {                                         \
        static ret(*next) params;                             \
        if (!next) next = (ret(*) params)dlsym(RTLD_NEXT, #name); \
        ret result = next args;                               \
        note_frame();                                         \
        return result;                                        \
    }

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;
typedef struct SDL_Renderer SDL_Renderer;

FORWARD(SDL_UpdateWindowSurfaceRects, int, (SDL_Window * w, const SDL_Rect *r, int n), (w, r, n))
FORWARD(SDL_UpdateWindowSurface, int, (SDL_Window * w), (w))

void SDL_RenderPresent(SDL_Renderer *r) {
    static void (*next)(SDL_Renderer *);
    if (!next) next = (void (*)(SDL_Renderer *))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    next(r);
    note_frame();
}

/* A front end that puts its images to X itself (SDL's own X calls are caught above). */
typedef struct _XDisplay Display;
typedef unsigned long Drawable;
typedef struct _XGC *GC;
typedef struct _XImage XImage;
FORWARD(XPutImage, int,
        (Display * d, Drawable dr, GC gc, XImage *im, int sx, int sy, int dx, int dy, unsigned w, unsigned h),
        (d, dr, gc, im, sx, sy, dx, dy, w, h))
FORWARD(XShmPutImage, int,
        (Display * d, Drawable dr, GC gc, XImage *im, int sx, int sy, int dx, int dy, unsigned w, unsigned h,
         int send_event),
        (d, dr, gc, im, sx, sy, dx, dy, w, h, send_event))
