#include "frontend/win32/scene_bridge.h"

#include <new>

#include "frontend/core/present_target.h"
#include "frontend/core/scale_choice.h"
#include "frontend/core/start_picture.h"
#include "shell/saver_window.h"

namespace {
// The window's pixels, a DIB section in the scene's own layout: at scale 1 the scene's
// screen is that memory (only the changed rectangles are named), else each changed
// rectangle is block-scaled into it. Flush shows what was written, one copy a rectangle.
class DibTarget : public MemoryTarget {
public:
    DibTarget(SceneWindowSystem* s, uint32_t* pixels, int w, int h, int pitch) : system(s) {
        memory = {reinterpret_cast<uint8_t*>(pixels), pitch * 4, w, h,
                  PixelPacking::FromMasks(4, 0x0000FF, 0x00FF00, 0xFF0000)};
    }
    const char* Name() const override { return "DIB section"; }
    void Flush() override {
        copies.clear();
        for (const DamageRect& r : Written()) copies.push_back({r.left, r.top, r.right, r.bottom});
        if (!copies.empty()) system->ShowInWindow(copies);
    }
    // The scene draws straight into the window's pixels.
    void AdoptInto(Surface* screen) {
        screen->Adopt(reinterpret_cast<uint32_t*>(memory.pixels), memory.width, memory.height, memory.pitch / 4, false);
        inPlace = true;
    }
    Surface WindowPicture() const {
        Surface picture;
        if (!picture.TryResize(memory.width, memory.height)) return picture;
        for (int y = 0; y < memory.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(memory.pixels + static_cast<size_t>(y) * memory.pitch);
            std::copy(row, row + memory.width, picture.Row(y));
        }
        return picture;
    }

private:
    SceneWindowSystem* system;      // shows the rectangles; not owned
    std::vector<SceneCopy> copies;  // reused from frame to frame
};
}  // namespace

struct SceneBridge::Impl : SaverHost {
    Impl(SceneWindowSystem* s, uint32_t* pixels, int w, int h, int pitch, int scale_, bool desktop_, uint32_t seed_)
        : system(s), target(s, pixels, w, h, pitch), scale(scale_), sceneWidth(LogicalLength(w, scale_)),
          sceneHeight(LogicalLength(h, scale_)), desktop(desktop_), seed(seed_), window(this) {}
    int ClientWidth() override { return sceneWidth; }
    int ClientHeight() override { return sceneHeight; }
    Surface* ScreenSurface() override { return &screen; }
    void SetTimer(int id, int64_t ms) override { system->SetTimer(id, ms); }
    void KillTimer(int id) override { system->KillTimer(id); }
    void InvalidateAll() override { damage.MarkEverything(); }
    void PostQuit() override { system->PostQuit(); }
    uint32_t RandomSeed() override { return seed; }
    const Surface* DesktopPicture() override { return desktopPicture; }

    bool PaintStart();
    void Present(bool full);

    SceneWindowSystem* system;                // the Win32 window; not owned
    DibTarget target;                         // the window's pixels
    int scale;                                // window pixels per scene pixel
    int sceneWidth, sceneHeight;              // the scene's size
    bool desktop;                             // start from the desktop in the window's pixels
    uint32_t seed;                            // the random seed
    Surface screen;                           // the scene's screen
    SurfaceDamage damage;                     // what changed on it since the last frame shown
    StartPicture picture;                     // the desktop, reduced to the scene's size
    const Surface* desktopPicture = nullptr;  // the start picture the scene may share
    SaverWindow window;                       // the window procedure
    PresentPlan plan;                         // reused from frame to frame
};

// The start picture on the scene's screen: the window's own pixels at scale 1, else the
// desktop reduced by area averaging (or black).
bool SceneBridge::Impl::PaintStart() {
    if (scale == 1) {
        target.AdoptInto(&screen);
        if (!desktop) screen.Fill(0);
    } else {
        if (desktop) picture.SetDesktop(target.WindowPicture());
        std::string error;
        if (!picture.Paint(sceneWidth, sceneHeight, &screen, &error)) return false;
        desktopPicture = picture.Settle(sceneWidth, sceneHeight);
    }
    screen.damage = &damage;
    return screen.Width() == sceneWidth && screen.Height() == sceneHeight;
}

void SceneBridge::Impl::Present(bool full) {
    PlanPresentation(damage, sceneWidth, sceneHeight, &plan);
    damage.Clear();
    PresentFrame frame;
    frame.screen = &screen;
    frame.plan = &plan;
    frame.full = full;
    frame.scale = scale;
    target.Present(frame);
    target.Flush();
}

SceneBridge::SceneBridge(SceneWindowSystem* system, uint32_t* pixels, int width, int height, int pitch, int scale,
                         bool desktop, uint32_t seed)
    : impl(std::make_unique<Impl>(system, pixels, width, height, pitch, scale, desktop, seed)) {}

SceneBridge::~SceneBridge() = default;

bool SceneBridge::Create() {
    if (!impl->PaintStart()) return false;
    impl->window.ScreenSaverProc(WM_CREATE, 0, 0);
    if (!impl->window.World()) return false;
    impl->Present(true);
    return true;
}

void SceneBridge::Timer(int id) {
    impl->window.ScreenSaverProc(WM_TIMER, static_cast<uintptr_t>(id), 0);
    if (id == kFrameTimer && impl->window.World()) impl->Present(false);
}

void SceneBridge::Repaint() {
    impl->window.ScreenSaverProc(WM_PAINT, 0, 0);
    if (impl->window.World()) impl->Present(true);
}

void SceneBridge::Destroy() { impl->window.ScreenSaverProc(WM_DESTROY, 0, 0); }

SceneReport SceneBridge::Report() const {
    const Settings& s = impl->window.SaverSettings();
    return {impl->sceneWidth, impl->sceneHeight, s.numberOfPeople, s.soundEffects,
            s.blackenScreen,  s.darkenAmount,    s.footprintAmount};
}
