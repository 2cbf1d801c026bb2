#include "frontend/wayland/output_copy.h"

#include <glib.h>
#include <wayland-client.h>

#include "frontend/wayland/shm_buffer.h"
#include "frontend/wayland/wayland_display.h"
#include "vandrel-screencopy-client-protocol.h"

namespace {
// What the compositor said about one copy.
struct CopyState {
    uint32_t format = 0;
    int width = 0, height = 0, stride = 0;
    bool described = false;  // the buffer event came
    bool yInvert = false;    // rows arrive bottom first
    bool ready = false;
    bool failed = false;
};

CopyState* State(void* data) { return static_cast<CopyState*>(data); }
void OnBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t w, uint32_t h, uint32_t stride) {
    CopyState* s = State(data);
    s->format = format;
    s->width = static_cast<int>(w);
    s->height = static_cast<int>(h);
    s->stride = static_cast<int>(stride);
    s->described = true;
}
void OnFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
    State(data)->yInvert = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
}
void OnReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) { State(data)->ready = true; }
void OnFailed(void* data, zwlr_screencopy_frame_v1*) { State(data)->failed = true; }
const zwlr_screencopy_frame_v1_listener kFrameListener = {OnBuffer, OnFlags, OnReady, OnFailed};

// The copied pixels into the scene's 0x00BBGGRR order.
void TakePixels(const ShmBuffer& buffer, const CopyState& s, Surface* picture) {
    picture->Resize(s.width, s.height);
    const bool redLow = s.format == WL_SHM_FORMAT_XBGR8888 || s.format == WL_SHM_FORMAT_ABGR8888;
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* row = buffer.Pixels() + static_cast<size_t>(s.yInvert ? s.height - 1 - y : y) * s.width;
        uint32_t* out = picture->Row(y);
        for (int x = 0; x < s.width; ++x) {
            const uint32_t c = row[x] & 0x00FFFFFFu;
            out[x] = redLow ? c : SwapRedBlue(c);
        }
    }
}
}  // namespace

bool DesktopCopyAllowed(const std::string& settingsFile) {
    GKeyFile* file = g_key_file_new();
    bool allowed = false;
    if (g_key_file_load_from_file(file, settingsFile.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* value = g_key_file_get_value(file, "Wayland", "Show Desktop", nullptr);
        if (value) {
            g_strstrip(value);
            allowed = g_ascii_strcasecmp(value, "true") == 0 || g_strcmp0(value, "1") == 0;
            g_free(value);
        }
    }
    g_key_file_free(file);
    return allowed;
}

bool CopyOutput(WaylandDisplay* d, WaylandOutput* output, Surface* picture) {
    if (!d->screencopy || !output->output) return false;
    CopyState state;
    zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output(d->screencopy, 0, output->output);
    zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &state);
    while (!state.described && !state.failed && wl_display_dispatch(d->display) >= 0) {
    }
    ShmBuffer buffer;
    const bool usable = state.described && state.stride == state.width * 4 && state.width > 0 && state.height > 0;
    if (usable && buffer.Create(d->shm, state.width, state.height, state.format)) {
        zwlr_screencopy_frame_v1_copy(frame, buffer.Buffer());
        while (!state.ready && !state.failed && wl_display_dispatch(d->display) >= 0) {
        }
    }
    zwlr_screencopy_frame_v1_destroy(frame);
    if (!state.ready) return false;
    TakePixels(buffer, state, picture);
    return true;
}
