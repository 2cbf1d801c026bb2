// The Wayland connection as the layer-shell saver uses it: the globals it binds, the
// outputs with their names, scales and places in the layout, and the seats' input,
// handed on as InputNews.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_output;
struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;
struct wp_fractional_scale_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

struct WaylandOutput {
    uint32_t globalName = 0;     // the registry's name for it
    wl_output* output = nullptr;  // bound
    std::string name;            // "HEADLESS-1", "DP-2" (wl_output version 4); empty when not told
    int scale = 1;               // wl_output's integer scale
    int modeWidth = 0, modeHeight = 0;  // its current mode, device pixels
    bool done = false;                  // its first description is complete
    zxdg_output_v1* xdgOutput = nullptr;  // its place in the layout (xdg-output); null without
    // Where its top-left corner sits in the compositor's layout, logical units: xdg-output's
    // logical position, or wl_output's geometry where the compositor has no xdg-output.
    bool placed = false;
    int layoutX = 0, layoutY = 0;
};

// What the seats reported; the saver decides what ends it.
struct InputNews {
    enum class Kind { KeyPressed, ButtonPressed, PointerAt };
    Kind kind = Kind::KeyPressed;
    wl_surface* surface = nullptr;  // the surface the pointer is on (PointerAt)
    int x = 0, y = 0;               // surface-local position (PointerAt)
};

class WaylandDisplay {
public:
    WaylandDisplay() = default;
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    // Connects (WAYLAND_SOCKET when a locker handed one over, else WAYLAND_DISPLAY) and
    // learns the globals and outputs. False with a message.
    bool Connect(std::string* error);

    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;        // null when the compositor has none
    zwlr_screencopy_manager_v1* screencopy = nullptr;  // null when it has none
    wp_fractional_scale_manager_v1* fractionalScale = nullptr;  // null when it has none
    zxdg_output_manager_v1* xdgOutputs = nullptr;  // the outputs' layout places; null when none
    // wl_shm offers XBGR8888, the scene's own layout; otherwise frames go as XRGB8888
    // (which every compositor takes, KWin only that and ARGB), converted on the way.
    bool shmSceneLayout = false;
    std::vector<std::unique_ptr<WaylandOutput>> outputs;        // in the order announced

    // Called for each input report; set before any events are dispatched.
    std::function<void(const InputNews&)> onInput;
    // Called when an output appears after the start, and just before one goes.
    std::function<void(WaylandOutput*)> onOutputAdded;
    std::function<void(WaylandOutput*)> onOutputRemoved;

    // Registry and seat callbacks (C listeners call these).
    void Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void GlobalRemoved(uint32_t name);
    void SeatCapabilities(wl_seat* seat, uint32_t caps);
    // Asks where output sits in the layout, once both it and the xdg-output manager are bound.
    void AskPlace(WaylandOutput* output);
    void Input(const InputNews& news) {
        if (onInput) onInput(news);
    }

private:
    struct Seat {
        wl_seat* seat = nullptr;
        wl_pointer* pointer = nullptr;
        wl_keyboard* keyboard = nullptr;
        uint32_t globalName = 0;
    };
    wl_registry* registry = nullptr;
    std::vector<std::unique_ptr<Seat>> seats;  // every seat's devices
    bool started = false;                      // the first roundtrips are over
};
