// How one Wayland output's saver is laid out: the buffer the compositor shows (in
// device pixels, with the integer scale it is marked with) and the scene drawn into it
// (the scene's size and how many buffer pixels each scene pixel covers).
#pragma once

// What the compositor told about the output and its layer surface.
struct OutputSceneQuestion {
    int surfaceWidth = 0;   // the layer surface's configured size, in surface (logical) units
    int surfaceHeight = 0;
    int outputScale = 1;    // wl_output's integer scale
    // The preferred fractional scale in 120ths (wp_fractional_scale_v1); 0 when not told.
    int fractional120 = 0;
    int requested = 0;  // --scale N; 0 = automatic
};

struct OutputScenePlan {
    int bufferScale = 1;  // wl_surface.set_buffer_scale
    int bufferWidth = 0;  // the shared-memory buffers' size, device pixels
    int bufferHeight = 0;
    int sceneScale = 1;  // buffer pixels per scene pixel, each way
    int sceneWidth = 0;  // the scene's size
    int sceneHeight = 0;
};

// The buffer is the surface at the output's integer scale (a fractional scale rounded to
// the nearest whole one, at least 1, at most 8); the scene runs at the surface's logical
// size, so people keep their size on a dense output, or at buffer / N with --scale N.
// The factor is lowered where the scene would be smaller than 320 x 200 while the
// buffer is not, as on every other screen.
OutputScenePlan PlanOutputScene(const OutputSceneQuestion& q);
