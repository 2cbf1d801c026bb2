#include "frontend/wayland/wayland_display.h"

#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "vandrel-layer-shell-client-protocol.h"
#include "vandrel-screencopy-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace {
WaylandDisplay* Self(void* data) { return static_cast<WaylandDisplay*>(data); }

void OnGlobal(void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t version) {
    Self(data)->Global(r, name, interface, version);
}
void OnGlobalRemove(void* data, wl_registry*, uint32_t name) { Self(data)->GlobalRemoved(name); }
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// Outputs: name, scale and mode, complete at done.
WaylandOutput* Out(void* data) { return static_cast<WaylandOutput*>(data); }
// Its position in the layout, used only where the compositor has no xdg-output (wlroots,
// which has it, sends 0, 0 here).
void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*, const char*,
                int32_t) {
    if (Out(data)->xdgOutput) return;
    Out(data)->placed = true;
    Out(data)->layoutX = x;
    Out(data)->layoutY = y;
}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t w, int32_t h, int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        Out(data)->modeWidth = w;
        Out(data)->modeHeight = h;
    }
}
void OnDone(void* data, wl_output*) { Out(data)->done = true; }
void OnScale(void* data, wl_output*, int32_t factor) { Out(data)->scale = std::max(1, factor); }
void OnName(void* data, wl_output*, const char* name) { Out(data)->name = name ? name : ""; }
void OnDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone, OnScale, OnName, OnDescription};

// xdg-output: the output's logical position in the layout (the rest is not needed).
void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    Out(data)->placed = true;
    Out(data)->layoutX = x;
    Out(data)->layoutY = y;
}
void OnLogicalSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void OnXdgDone(void*, zxdg_output_v1*) {}
void OnXdgName(void*, zxdg_output_v1*, const char*) {}
void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {OnLogicalPosition, OnLogicalSize, OnXdgDone, OnXdgName,
                                                    OnXdgDescription};

// Pointer: where it is on which surface, and its buttons.
struct PointerState {
    WaylandDisplay* display;  // reports go here
    wl_surface* surface;      // the surface it is on; null between surfaces
};
void OnPointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* s, wl_fixed_t x, wl_fixed_t y) {
    auto* p = static_cast<PointerState*>(data);
    p->surface = s;
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);  // no cursor over the saver
    p->display->Input({InputNews::Kind::PointerAt, s, wl_fixed_to_int(x), wl_fixed_to_int(y)});
}
void OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) { static_cast<PointerState*>(data)->surface = nullptr; }
void OnPointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* p = static_cast<PointerState*>(data);
    if (p->surface) p->display->Input({InputNews::Kind::PointerAt, p->surface, wl_fixed_to_int(x), wl_fixed_to_int(y)});
}
void OnPointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_POINTER_BUTTON_STATE_PRESSED)
        static_cast<PointerState*>(data)->display->Input({InputNews::Kind::ButtonPressed, nullptr, 0, 0});
}
void OnPointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnPointerFrame(void*, wl_pointer*) {}
void OnPointerAxisSource(void*, wl_pointer*, uint32_t) {}
void OnPointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnPointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void OnPointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener kPointerListener = {
    OnPointerEnter,      OnPointerLeave,    OnPointerMotion,       OnPointerButton,      OnPointerAxis,
    OnPointerFrame,      OnPointerAxisSource, OnPointerAxisStop, OnPointerAxisDiscrete, OnPointerAxisValue120};

// Keyboard: any key going down counts; the keymap is not needed to know that.
void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) Self(data)->Input({InputNews::Kind::KeyPressed, nullptr, 0, 0});
}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                                OnKey,    OnModifiers,     OnRepeatInfo};

void OnShmFormat(void* data, wl_shm*, uint32_t format) {
    if (format == WL_SHM_FORMAT_XBGR8888) Self(data)->shmSceneLayout = true;
}
const wl_shm_listener kShmListener = {OnShmFormat};

void OnSeatCapabilities(void* data, wl_seat* seat, uint32_t caps) { Self(data)->SeatCapabilities(seat, caps); }
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {OnSeatCapabilities, OnSeatName};

template <typename T>
T* Bind(wl_registry* r, uint32_t name, const wl_interface* iface, uint32_t offered, uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(r, name, iface, std::min(offered, wanted)));
}
}  // namespace

WaylandDisplay::~WaylandDisplay() {
    for (auto& s : seats) {
        if (s->pointer) {
            delete static_cast<PointerState*>(wl_pointer_get_user_data(s->pointer));
            wl_pointer_destroy(s->pointer);
        }
        if (s->keyboard) wl_keyboard_destroy(s->keyboard);
        wl_seat_destroy(s->seat);
    }
    for (auto& o : outputs) {
        if (o->xdgOutput) zxdg_output_v1_destroy(o->xdgOutput);
        wl_output_destroy(o->output);
    }
    if (xdgOutputs) zxdg_output_manager_v1_destroy(xdgOutputs);
    if (fractionalScale) wp_fractional_scale_manager_v1_destroy(fractionalScale);
    if (screencopy) zwlr_screencopy_manager_v1_destroy(screencopy);
    if (layerShell) zwlr_layer_shell_v1_destroy(layerShell);
    if (shm) wl_shm_destroy(shm);
    if (compositor) wl_compositor_destroy(compositor);
    if (registry) wl_registry_destroy(registry);
    if (display) wl_display_disconnect(display);
}

bool WaylandDisplay::Connect(std::string* error) {
    display = wl_display_connect(nullptr);
    if (!display) {
        *error = "vandrel: cannot connect to the Wayland compositor (WAYLAND_DISPLAY or WAYLAND_SOCKET)";
        return false;
    }
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, this);
    // The globals, then what the outputs and seats say of themselves.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    started = true;
    if (!compositor || !shm) {
        *error = "vandrel: the Wayland compositor offers no compositor or shared memory";
        return false;
    }
    return true;
}

void WaylandDisplay::Global(wl_registry* r, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        compositor = Bind<wl_compositor>(r, name, &wl_compositor_interface, version, 4);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        shm = Bind<wl_shm>(r, name, &wl_shm_interface, version, 1);
        wl_shm_add_listener(shm, &kShmListener, this);
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        layerShell = Bind<zwlr_layer_shell_v1>(r, name, &zwlr_layer_shell_v1_interface, version, 1);
    } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
        screencopy = Bind<zwlr_screencopy_manager_v1>(r, name, &zwlr_screencopy_manager_v1_interface, version, 1);
    } else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
        fractionalScale =
            Bind<wp_fractional_scale_manager_v1>(r, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        xdgOutputs = Bind<zxdg_output_manager_v1>(r, name, &zxdg_output_manager_v1_interface, version, 3);
        for (auto& o : outputs) AskPlace(o.get());
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto o = std::make_unique<WaylandOutput>();
        o->globalName = name;
        o->output = Bind<wl_output>(r, name, &wl_output_interface, version, 4);
        wl_output_add_listener(o->output, &kOutputListener, o.get());
        AskPlace(o.get());
        outputs.push_back(std::move(o));
        // A later output is described by the next events; the saver waits for its done.
        if (started && onOutputAdded) onOutputAdded(outputs.back().get());
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        auto s = std::make_unique<Seat>();
        s->globalName = name;
        s->seat = Bind<wl_seat>(r, name, &wl_seat_interface, version, 5);
        wl_seat_add_listener(s->seat, &kSeatListener, this);
        seats.push_back(std::move(s));
    }
}

void WaylandDisplay::GlobalRemoved(uint32_t name) {
    for (auto it = outputs.begin(); it != outputs.end(); ++it) {
        if ((*it)->globalName != name) continue;
        if (onOutputRemoved) onOutputRemoved(it->get());
        if ((*it)->xdgOutput) zxdg_output_v1_destroy((*it)->xdgOutput);
        wl_output_destroy((*it)->output);
        outputs.erase(it);
        return;
    }
}

void WaylandDisplay::AskPlace(WaylandOutput* o) {
    if (!xdgOutputs || o->xdgOutput) return;
    o->placed = false;  // until xdg-output tells it; wl_output's geometry no longer counts
    o->xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs, o->output);
    zxdg_output_v1_add_listener(o->xdgOutput, &kXdgOutputListener, o);
}

void WaylandDisplay::SeatCapabilities(wl_seat* seat, uint32_t caps) {
    for (auto& s : seats) {
        if (s->seat != seat) continue;
        if ((caps & WL_SEAT_CAPABILITY_POINTER) && !s->pointer) {
            s->pointer = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(s->pointer, &kPointerListener, new PointerState{this, nullptr});
        } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && s->pointer) {
            delete static_cast<PointerState*>(wl_pointer_get_user_data(s->pointer));
            wl_pointer_release(s->pointer);
            s->pointer = nullptr;
        }
        if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !s->keyboard) {
            s->keyboard = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(s->keyboard, &kKeyboardListener, this);
        } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && s->keyboard) {
            wl_keyboard_release(s->keyboard);
            s->keyboard = nullptr;
        }
    }
}
