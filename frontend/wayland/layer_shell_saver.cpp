// The layer-shell saver: one overlay surface per output (the background layer under a
// locker that hosts savers), each with its own scene at the output's size and scale.
// Frames go out from two shared-memory buffers per output, only the changed rectangles
// copied and damaged, and only when the compositor asked for the next frame.
#include "frontend/wayland/layer_shell_saver.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fractional-scale-v1-client-protocol.h"
#include "frontend/core/fps_overlay.h"
#include "frontend/core/host_timers.h"
#include "frontend/core/instance_seed.h"
#include "frontend/core/messages.h"
#include "frontend/core/present_plan.h"
#include "frontend/core/start_picture.h"
#include "frontend/front_ends.h"
#include "frontend/sdl_sound_device.h"
#include "frontend/wayland/buffer_pair_target.h"
#include "frontend/wayland/layer_shell_policy.h"
#include "frontend/wayland/output_copy.h"
#include "frontend/wayland/output_scene.h"
#include "frontend/wayland/wayland_display.h"
#include "shell/saver_window.h"
#include "shell/settings_store.h"
#include "vandrel-layer-shell-client-protocol.h"

namespace {
// A frame the compositor has not asked for within this long goes to an output that is
// hidden or off: its scene pauses until it is shown again.
constexpr int64_t kHiddenMilliseconds = 1000;

int64_t NowMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The process's processor time, every thread's, for the -fps line.
int64_t ProcessorMilliseconds() { return static_cast<int64_t>(std::clock()) * 1000 / CLOCKS_PER_SEC; }

// What every output's saver shares.
struct SaverRun {
    const CommandLine* cl = nullptr;  // this run's command line
    WaylandDisplay* display = nullptr;
    LayerShellStart start;      // over the desktop, or under a locker
    bool desktopAllowed = false;  // the user lets the desktop show
    bool closeRequested = false;  // input ended the saver
    int failed = 0;               // an exit status when a start failed
};

// One output: its layer surface, buffers and scene. The window system the scene's
// window procedure sees.
class OutputSaver : public SaverHost {
public:
    OutputSaver(SaverRun* run, WaylandOutput* output, int number, bool sound);
    ~OutputSaver() override;

    int ClientWidth() override { return screen.Width(); }
    int ClientHeight() override { return screen.Height(); }
    Surface* ScreenSurface() override { return &screen; }
    void SetTimer(int id, int64_t ms) override { timers.Set(id, NowMilliseconds(), ms); }
    void KillTimer(int id) override { timers.Kill(id); }
    void InvalidateAll() override { damage.MarkEverything(); }
    uint32_t RandomSeed() override;
    const Surface* DesktopPicture() override { return desktopPicture; }

    void TakeStartPicture();
    void CreateSurface();
    void Configure(uint32_t serial, int width, int height);
    void ScaleChanged(int fractional120);
    void Closed() { closed = true; }
    // A start failed (its reason said): the run ends with status 1.
    void Failed() {
        closed = true;
        run->failed = 1;
    }
    void FrameDone();
    // Runs the due timers and presents what changed; false when the output's saver ended.
    bool Service(int64_t now);
    int64_t WaitTime(int64_t now) const { return saver ? timers.WaitTime(now) : -1; }
    bool Owns(wl_surface* s) const { return s == surface; }
    bool IsClosed() const { return closed; }
    WaylandOutput* Output() const { return output; }
    int Number() const { return number; }

private:
    bool Start();
    bool PaintStart();
    void Stop();
    // newFrame: a frame tick ran since the last presentation (what the -fps line counts).
    void Present(bool newFrame);

    SaverRun* run;                        // shared by every output
    WaylandOutput* output;                // the output covered
    int number;                           // its place among the outputs, mixed into the seed
    bool sound;                           // this scene plays the sounds (one per run)
    wl_surface* surface = nullptr;        // the saver's surface on the output
    zwlr_layer_surface_v1* layer = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    int surfaceWidth = 0, surfaceHeight = 0;  // configured size, logical units
    int fractional120 = 0;                    // the preferred fractional scale; 0 = not told
    OutputScenePlan plan;                     // buffer and scene sizes
    BufferPairTarget target;                  // the two buffers the frames go to
    Surface screen;                           // the scene's screen surface
    SurfaceDamage damage;                     // what changed on it
    HostTimers timers;                        // the window timers
    std::unique_ptr<SaverWindow> saver;       // the window procedure; null until configured
    std::unique_ptr<SoundDevice> soundDevice;  // the audio output of the scene that plays
    StartPicture picture;                      // the backdrop, the output's copy, or black
    const Surface* desktopPicture = nullptr;   // what the scene reads as its desktop
    PresentPlan presentPlan;                   // kept between frames so its lists stay allocated
    FpsOverlay fpsLine;                        // -fps: counts frames, composes the box
    Surface fpsBox;                            // the composed box, laid over the buffer
    wl_callback* frame = nullptr;              // the frame callback asked for; null when none waits
    int64_t frameAskedAt = 0;                  // when it was asked for
    bool closed = false;                       // the compositor closed the surface
};

void OnLayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t w, uint32_t h) {
    static_cast<OutputSaver*>(data)->Configure(serial, static_cast<int>(w), static_cast<int>(h));
}
void OnLayerClosed(void* data, zwlr_layer_surface_v1*) { static_cast<OutputSaver*>(data)->Closed(); }
const zwlr_layer_surface_v1_listener kLayerListener = {OnLayerConfigure, OnLayerClosed};

void OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
    static_cast<OutputSaver*>(data)->ScaleChanged(static_cast<int>(scale));
}
const wp_fractional_scale_v1_listener kFractionalListener = {OnPreferredScale};

void OnFrameDone(void* data, wl_callback*, uint32_t) { static_cast<OutputSaver*>(data)->FrameDone(); }
const wl_callback_listener kFrameListener = {OnFrameDone};

OutputSaver::OutputSaver(SaverRun* r, WaylandOutput* o, int n, bool s) : run(r), output(o), number(n), sound(s) {
    screen.damage = &damage;
}

OutputSaver::~OutputSaver() {
    Stop();
    if (frame) wl_callback_destroy(frame);
    if (fractional) wp_fractional_scale_v1_destroy(fractional);
    if (layer) zwlr_layer_surface_v1_destroy(layer);
    if (surface) wl_surface_destroy(surface);
}

uint32_t OutputSaver::RandomSeed() {
    if (run->cl->haveSeed) return run->cl->seed + static_cast<uint32_t>(number);
    return InstanceSeedNow(static_cast<uint64_t>(number) + 1);
}

// The output's copy, taken before the saver's own surface covers it.
void OutputSaver::TakeStartPicture() {
    if (!run->cl->backdrop.empty()) {
        picture.SetBackdrop(run->cl->backdrop, LoadPicture);
        return;
    }
    Surface copy;
    if (run->desktopAllowed && CopyOutput(run->display, output, &copy)) picture.SetDesktop(std::move(copy));
}

void OutputSaver::CreateSurface() {
    WaylandDisplay* d = run->display;
    surface = wl_compositor_create_surface(d->compositor);
    const uint32_t which = run->start.hostedByLocker ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND
                                                     : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
    layer = zwlr_layer_shell_v1_get_layer_surface(d->layerShell, surface, output->output, which, "vandrel");
    zwlr_layer_surface_v1_add_listener(layer, &kLayerListener, this);
    // The whole output, over everything (panels too), taking the keyboard when it may close on a key.
    zwlr_layer_surface_v1_set_anchor(layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer, run->start.hostedByLocker ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE
                                         : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    if (d->fractionalScale) {
        fractional = wp_fractional_scale_manager_v1_get_fractional_scale(d->fractionalScale, surface);
        wp_fractional_scale_v1_add_listener(fractional, &kFractionalListener, this);
    }
    wl_surface_commit(surface);
}

void OutputSaver::Configure(uint32_t serial, int width, int height) {
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    if (width <= 0 || height <= 0) {
        width = std::max(1, output->modeWidth / output->scale);
        height = std::max(1, output->modeHeight / output->scale);
    }
    if (saver && width == surfaceWidth && height == surfaceHeight) return;
    surfaceWidth = width;
    surfaceHeight = height;
    if (!Start()) Failed();
}

void OutputSaver::ScaleChanged(int scale120) {
    if (scale120 == fractional120) return;
    fractional120 = scale120;
    if (saver && !Start()) Failed();
}

// Starts (or restarts at a new size or scale) the scene and its buffers.
bool OutputSaver::Start() {
    Stop();
    OutputSceneQuestion q;
    q.surfaceWidth = surfaceWidth;
    q.surfaceHeight = surfaceHeight;
    q.outputScale = output->scale;
    q.fractional120 = fractional120;
    q.requested = run->cl->scale;
    plan = PlanOutputScene(q);
    const uint32_t format = run->display->shmSceneLayout ? WL_SHM_FORMAT_XBGR8888 : WL_SHM_FORMAT_XRGB8888;
    if (!target.Create(run->display->shm, surface, plan, format)) {
        std::fprintf(stderr, "vandrel: no shared memory for a %d x %d frame\n", plan.bufferWidth, plan.bufferHeight);
        return false;
    }
    if (!PaintStart()) return false;
    saver = std::make_unique<SaverWindow>(this);
    SettingOverrides overrides = run->cl->overrides;
    if (!sound) overrides.Set(kSettingSound, 0);  // one scene plays, the others are silent
    saver->SetSettingOverrides(overrides);
    saver->ScreenSaverProc(WM_CREATE, 0, 0);
    if (!saver->World()) {
        std::fprintf(stderr, "%s\n", NotEnoughMemoryMessage(plan.sceneWidth, plan.sceneHeight).c_str());
        return false;
    }
    if (sound && !soundDevice && saver->SaverSettings().soundEffects == 1) {
        soundDevice = OpenSdlSoundDevice();
        SetSoundDevice(soundDevice.get());
    }
    damage.MarkEverything();
    wl_surface_set_buffer_scale(surface, plan.bufferScale);
    Present(true);
    return true;
}

// The start picture at the scene's size on the screen surface.
bool OutputSaver::PaintStart() {
    std::string error;
    if (!picture.Paint(plan.sceneWidth, plan.sceneHeight, &screen, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    screen.damage = &damage;
    desktopPicture = picture.Settle(plan.sceneWidth, plan.sceneHeight);
    return true;
}

void OutputSaver::Stop() {
    if (saver && saver->World()) saver->ScreenSaverProc(WM_DESTROY, 0, 0);
    saver.reset();
    if (soundDevice) {
        SetSoundDevice(nullptr);
        soundDevice.reset();
    }
    target.Release();
    damage.Clear();
}

void OutputSaver::FrameDone() {
    if (frame) wl_callback_destroy(frame);
    frame = nullptr;
}

bool OutputSaver::Service(int64_t now) {
    if (closed) return false;
    if (!saver) return true;
    // An output that has not asked for a frame for a while is hidden: its scene waits.
    const bool hidden = frame && now - frameAskedAt > kHiddenMilliseconds;
    bool ticked = false;
    while (const int id = timers.TakeDue(now)) {
        if (hidden && id == kFrameTimerId) continue;
        saver->ScreenSaverProc(WM_TIMER, static_cast<uintptr_t>(id), 0);
        ticked = true;
    }
    if (ticked || damage.everything) Present(ticked);
    return true;
}

// Shows what changed since the last frame, when the compositor wants a frame and a
// buffer is free; otherwise the changes wait in the damage record.
void OutputSaver::Present(bool newFrame) {
    if (run->cl->fps && newFrame) fpsLine.FrameShown(NowMilliseconds(), ProcessorMilliseconds());
    if (frame || !surface || !target.HasFreeBuffer()) return;
    PlanPresentation(damage, screen.Width(), screen.Height(), &presentPlan);
    damage.Clear();
    PresentFrame f;
    f.screen = &screen;
    f.plan = &presentPlan;
    f.scale = plan.sceneScale;
    if (run->cl->fps) {
        // At the buffer's own resolution, over the scene.
        fpsLine.Compose(screen, &fpsBox, plan.sceneScale, plan.bufferWidth, plan.bufferHeight);
        const DamageRect r = fpsLine.Box(plan.bufferWidth, plan.bufferHeight);
        f.overlay = &fpsBox;
        f.overlayX = r.left;
        f.overlayY = r.top;
    }
    target.Present(f);
    frame = wl_surface_frame(surface);
    wl_callback_add_listener(frame, &kFrameListener, this);
    frameAskedAt = NowMilliseconds();
    target.Flush();
}

// Everything one run holds: the connection, each output's saver, the stop signals.
class LayerShellRun {
public:
    explicit LayerShellRun(const CommandLine& cl) { run.cl = &cl; }
    ~LayerShellRun();

    // Connects and checks the compositor. kNoLayerShell when it has no layer shell
    // (said only when asked for by name), 1 on other failures, else 0.
    int Open(bool automatic);
    int Loop();
    // The stop signal that ended the loop; 0 when none did.
    int StopSignal() const { return stopSignal; }

private:
    void AddOutput(WaylandOutput* output);
    void RemoveOutput(WaylandOutput* output);
    void Input(const InputNews& news);
    void PointerAt(const InputNews& news);
    bool Covers(const WaylandOutput& output) const;
    bool WaitForWork(int64_t milliseconds);
    int ConnectionLost();

    SaverRun run;                                      // what the outputs share
    WaylandDisplay display;                            // the connection
    std::vector<std::unique_ptr<OutputSaver>> savers;  // one per covered output
    std::vector<WaylandOutput*> waiting;               // outputs added later, until described
    int signalFd = -1;                                 // SIGTERM and SIGINT, read in the loop
    sigset_t oldMask{};                                // the signal mask before ours
    int nextNumber = 0;                                // numbers the outputs' seeds
    bool soundTaken = false;                           // a scene plays the sounds
    std::unique_ptr<LayerInputRule> rule;              // which input ends the saver
    int stopSignal = 0;                                // SIGTERM or SIGINT, once read
};

LayerShellRun::~LayerShellRun() {
    savers.clear();
    if (display.display) wl_display_flush(display.display);
    if (signalFd >= 0) {
        close(signalFd);
        sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    }
}

bool LayerShellRun::Covers(const WaylandOutput& output) const {
    std::vector<std::string> names;
    for (const auto& o : display.outputs) names.push_back(o->name);
    return CoversOutput(run.start, output.name, names);
}

int LayerShellRun::Open(bool automatic) {
    run.display = &display;
    run.start = LayerShellStartFrom(std::getenv("WAYLAND_SOCKET"), std::getenv("SWAYLOCK_PLUGIN_OUTPUT_NAME"));
    rule = std::make_unique<LayerInputRule>(run.start.hostedByLocker);
    std::string error;
    if (!display.Connect(&error)) {
        if (automatic) return kNoLayerShell;
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!display.layerShell) {
        if (!automatic)
            std::fputs("vandrel: this compositor offers no layer shell (zwlr_layer_shell_v1); "
                       "use --fullscreen instead\n", stderr);
        return kNoLayerShell;
    }
    run.desktopAllowed = DesktopCopyAllowed(SettingsFilePath());
    if (run.cl->backdrop.empty() && !(run.desktopAllowed && display.screencopy))
        std::fprintf(stderr, "%s\n", kNoDesktopPictureMessage);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigprocmask(SIG_BLOCK, &stops, &oldMask);
    signalFd = signalfd(-1, &stops, SFD_CLOEXEC | SFD_NONBLOCK);
    display.onInput = [this](const InputNews& n) { Input(n); };
    display.onOutputAdded = [this](WaylandOutput* o) { waiting.push_back(o); };
    display.onOutputRemoved = [this](WaylandOutput* o) { RemoveOutput(o); };
    for (const auto& o : display.outputs) AddOutput(o.get());
    if (savers.empty()) {
        std::fputs("vandrel: no output to cover\n", stderr);
        return 1;
    }
    return 0;
}

void LayerShellRun::AddOutput(WaylandOutput* output) {
    if (!Covers(*output)) return;
    const bool sound = !soundTaken;
    soundTaken = true;
    auto s = std::make_unique<OutputSaver>(&run, output, nextNumber++, sound);
    s->TakeStartPicture();
    s->CreateSurface();
    savers.push_back(std::move(s));
}

void LayerShellRun::RemoveOutput(WaylandOutput* output) {
    waiting.erase(std::remove(waiting.begin(), waiting.end(), output), waiting.end());
    savers.erase(std::remove_if(savers.begin(), savers.end(),
                                [output](const std::unique_ptr<OutputSaver>& s) { return s->Output() == output; }),
                 savers.end());
}

void LayerShellRun::Input(const InputNews& n) {
    switch (n.kind) {
    case InputNews::Kind::KeyPressed: run.closeRequested |= rule->KeyPressed(); break;
    case InputNews::Kind::ButtonPressed: run.closeRequested |= rule->ButtonPressed(); break;
    case InputNews::Kind::PointerAt: PointerAt(n); break;
    }
}

// The pointer measured on its surface, with the outputs' places as the compositor tells
// them now (a layout may change while the saver runs).
void LayerShellRun::PointerAt(const InputNews& n) {
    const LayerInputRule::PlaceOf placeOf = [this](int number) -> std::optional<LayoutPosition> {
        for (const auto& s : savers)
            if (s->Number() == number && s->Output()->placed)
                return LayoutPosition{s->Output()->layoutX, s->Output()->layoutY};
        return std::nullopt;
    };
    for (const auto& s : savers)
        if (s->Owns(n.surface)) run.closeRequested |= rule->PointerAt(s->Number(), n.x, n.y, placeOf);
}

// Sleeps until the compositor sends something, a signal comes or milliseconds pass
// (-1: until one of the first two). False when the connection is lost.
bool LayerShellRun::WaitForWork(int64_t milliseconds) {
    wl_display* d = display.display;
    while (wl_display_prepare_read(d) != 0) {
        if (wl_display_dispatch_pending(d) < 0) return false;
    }
    if (wl_display_flush(d) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(d);
        return false;
    }
    pollfd fds[2] = {{wl_display_get_fd(d), POLLIN, 0}, {signalFd, POLLIN, 0}};
    const int timeout = milliseconds < 0 ? -1 : static_cast<int>(std::min<int64_t>(milliseconds, 1000));
    if (poll(fds, signalFd >= 0 ? 2 : 1, timeout) > 0 && (fds[0].revents & POLLIN)) {
        if (wl_display_read_events(d) < 0) return false;
    } else {
        wl_display_cancel_read(d);
    }
    if (fds[0].revents & (POLLERR | POLLHUP)) return false;
    return wl_display_dispatch_pending(d) >= 0;
}

// A locker or a compositor that closes the connection ends the saver quietly; a request
// the compositor refused is a fault, said once.
int LayerShellRun::ConnectionLost() {
    const wl_interface* iface = nullptr;
    uint32_t id = 0;
    const uint32_t code = wl_display_get_protocol_error(display.display, &iface, &id);
    if (!iface) return run.failed;
    std::fprintf(stderr, "vandrel: the compositor refused a request (%s error %u)\n", iface->name, code);
    return 1;
}

int LayerShellRun::Loop() {
    while (!run.closeRequested && run.failed == 0) {
        const int64_t now = NowMilliseconds();
        int64_t wait = -1;
        for (const auto& s : savers) {
            const int64_t w = s->WaitTime(now);
            if (w >= 0 && (wait < 0 || w < wait)) wait = w;
        }
        if (!WaitForWork(wait)) return ConnectionLost();
        signalfd_siginfo info;
        if (signalFd >= 0 && read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            stopSignal = static_cast<int>(info.ssi_signo);
            return 0;
        }
        for (WaylandOutput* o : std::vector<WaylandOutput*>(waiting)) {
            if (!o->done) continue;
            waiting.erase(std::remove(waiting.begin(), waiting.end(), o), waiting.end());
            AddOutput(o);
        }
        const int64_t later = NowMilliseconds();
        for (auto it = savers.begin(); it != savers.end();) {
            if ((*it)->Service(later)) {
                ++it;
            } else {
                it = savers.erase(it);
            }
        }
        // Every surface closed by the compositor (outputs gone, the locker done): the end.
        if (savers.empty()) return run.failed;
    }
    return run.failed;
}
}  // namespace

bool LayerShellWanted(const char* waylandDisplay, const char* waylandSocket, const char* sdlVideoDriver) {
    if (sdlVideoDriver && *sdlVideoDriver) return false;
    return (waylandDisplay && *waylandDisplay) || (waylandSocket && *waylandSocket);
}

int RunLayerShell(const CommandLine& cl, bool automatic) {
    int status = 0, stop = 0;
    {
        LayerShellRun saver(cl);
        status = saver.Open(automatic);
        if (status != 0) return status;
        status = saver.Loop();
        stop = saver.StopSignal();
    }
    // After a clean teardown a saver stopped by a signal ends by that signal, as the
    // window's saver does (and as hacks do for their daemons).
    if (status == 0 && stop != 0) {
        std::fflush(nullptr);
        std::signal(stop, SIG_DFL);
        std::raise(stop);
    }
    return status;
}
