#include "frontend/win32/scene_bridge.h"

#include "frontend/present_plan.h"
#include "shell/saver_window.h"

struct SceneBridge::Impl : SaverHost {
    Impl(SceneWindowSystem* s, uint32_t* pixels, int w, int h, int pitch, uint32_t seed_)
        : system(s), width(w), height(h), seed(seed_), window(this) {
        screen.Adopt(pixels, w, h, pitch, false);
        screen.damage = &damage;
    }
    int ClientWidth() override { return width; }
    int ClientHeight() override { return height; }
    Surface* ScreenSurface() override { return &screen; }
    void SetTimer(int id, int64_t ms) override { system->SetTimer(id, ms); }
    void KillTimer(int id) override { system->KillTimer(id); }
    void InvalidateAll() override { damage.MarkEverything(); }
    void PostQuit() override { system->PostQuit(); }
    uint32_t RandomSeed() override { return seed; }

    SceneWindowSystem* system;  // the Win32 window; not owned
    int width, height;          // the scene's size
    uint32_t seed;              // the random seed
    Surface screen;             // drawn straight into the host's pixels
    SurfaceDamage damage;       // what changed on it since the last copy to the window
    SaverWindow window;         // the window procedure
    PresentPlan plan;           // reused from tick to tick
};

SceneBridge::SceneBridge(SceneWindowSystem* system, uint32_t* pixels, int width, int height, int pitch, uint32_t seed)
    : impl(std::make_unique<Impl>(system, pixels, width, height, pitch, seed)) {}

SceneBridge::~SceneBridge() = default;

bool SceneBridge::Create() {
    impl->window.ScreenSaverProc(WM_CREATE, 0, 0);
    impl->damage.MarkEverything();
    return impl->window.World() != nullptr;
}

void SceneBridge::Timer(int id) { impl->window.ScreenSaverProc(WM_TIMER, static_cast<uintptr_t>(id), 0); }

void SceneBridge::Repaint() {
    impl->window.ScreenSaverProc(WM_PAINT, 0, 0);
    impl->damage.MarkEverything();
}

void SceneBridge::Destroy() { impl->window.ScreenSaverProc(WM_DESTROY, 0, 0); }

bool SceneBridge::TakeChanges(std::vector<SceneCopy>* copies) {
    copies->clear();
    PlanPresentation(impl->damage, impl->width, impl->height, &impl->plan);
    impl->damage.Clear();
    for (const DamageRect& r : impl->plan.rects) copies->push_back({r.left, r.top, r.right, r.bottom});
    for (const DamagePoint& p : impl->plan.points) copies->push_back({p.x, p.y, p.x + 1, p.y + 1});
    return impl->plan.full;
}

SceneReport SceneBridge::Report() const {
    const Settings& s = impl->window.SaverSettings();
    return {impl->width,     impl->height,   s.numberOfPeople, s.soundEffects,
            s.blackenScreen, s.darkenAmount, s.footprintAmount};
}
