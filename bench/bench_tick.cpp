// Cost of one tick, and what it presents, in the scenes a user sees: normal play, the
// Armageddon line-up, the fight with a full effect pool, and the finale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "effects/projectile.h"
#include "people/person.h"
#include "shell/headless.h"
#include "world/world.h"

namespace {
enum class Scene { Normal, LineUp, Fight, Finale };

const char* SceneName(Scene s) {
    switch (s) {
    case Scene::Normal: return "normal";
    case Scene::LineUp: return "lineup";
    case Scene::Fight: return "fight";
    default: return "finale";
    }
}

// A saver window on memory surfaces with 200 people, brought into the scene asked for.
struct Bench {
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<SaverWindow> window;
    SurfaceDamage damage;
    Scene scene;

    Bench(int w, int h, Scene s) : scene(s) { Build(w, h); }

    CWorld& World() { return *window->World(); }

    void Build(int w, int h) {
        window.reset();
        host = std::make_unique<HeadlessHost>(w, h, 12345);
        DrawTestDesktop(&host->screen);
        window = std::make_unique<SaverWindow>(host.get());
        window->ScreenSaverProc(WM_CREATE, 0, 0);
        World().peopleTarget = 200;
        World().SpawnUnaligned();
        // Let the tribes form before the scene starts.
        for (int i = 0; i < 1500; ++i) host->Step(*window);
        if (scene != Scene::Normal) Enter();
        host->screen.damage = &damage;
    }

    void Enter() {
        CWorld& wd = World();
        if (scene == Scene::Finale) {
            // One tribe left in a finale round: the fight ends at once into the finale.
            wd.round11 = 0;
            for (CPerson* p : wd.people)
                if (p && p->kind != kKindShaman) p->tribe = 1;
        }
        window->ScreenSaverProc(WM_TIMER, kArmageddonTimerId, 0);
        const int lineUpTicks = scene == Scene::LineUp ? 60 : 205;
        for (int i = 0; i < lineUpTicks; ++i) host->Step(*window);
        if (scene == Scene::Finale)
            for (int i = 0; i < 200 && wd.armageddonState != kArmageddonFinale; ++i) host->Step(*window);
        if (scene == Scene::Fight) FillEffects();
    }

    void FillEffects() {
        CWorld& wd = World();
        for (int i = 0; i < kMaxEffects; ++i)
            if (!wd.effects[i]) wd.CreateEffect(kEffectSparkle, 50.0f + (i * 37) % (wd.view.width - 100),
                                                50.0f + (i * 53) % (wd.view.height - 100), 0.5f, -0.5f, 0, 0);
    }

    // True while the scene is still the one measured.
    bool InScene() {
        const int state = World().armageddonState;
        switch (scene) {
        case Scene::Normal: return state == 0;
        case Scene::LineUp: return state == 1;
        case Scene::Fight: return state == 2;
        default: return state == 3;
        }
    }
};

long long PresentedBytes(const SurfaceDamage& d, int w, int h) {
    if (d.everything) return 4LL * w * h;
    long long bytes = 0;
    for (const DamageRect& r : d.rects) bytes += 4LL * (r.right - r.left) * (r.bottom - r.top);
    return bytes;
}

void BM_Tick(benchmark::State& state, Scene scene, int w, int h) {
    Bench b(w, h, scene);
    long long bytes = 0, rects = 0, ticks = 0;
    for (auto _ : state) {
        if (!b.InScene()) {
            state.PauseTiming();
            b.Build(w, h);
            state.ResumeTiming();
        }
        b.damage.Clear();
        b.window->ScreenSaverProc(WM_TIMER, kFrameTimerId, 0);
        bytes += PresentedBytes(b.damage, w, h);
        rects += static_cast<long long>(b.damage.rects.size());
        ++ticks;
        if (scene == Scene::Fight && ticks % 8 == 0) {
            state.PauseTiming();
            b.FillEffects();
            state.ResumeTiming();
        }
    }
    const double full = 4.0 * w * h;
    state.counters["bytes_per_tick"] = static_cast<double>(bytes) / std::max(1LL, ticks);
    state.counters["rects_per_tick"] = static_cast<double>(rects) / std::max(1LL, ticks);
    state.counters["full_frame_bytes"] = full;
    state.counters["presented_percent"] = 100.0 * static_cast<double>(bytes) / std::max(1LL, ticks) / full;
}

void RegisterAll() {
    const int sizes[3][2] = {{1024, 768}, {1920, 1080}, {3840, 2160}};
    for (Scene s : {Scene::Normal, Scene::LineUp, Scene::Fight, Scene::Finale})
        for (const auto& sz : sizes) {
            const std::string name = std::string("Tick/") + SceneName(s) + "/" + std::to_string(sz[0]) + "x" +
                                     std::to_string(sz[1]);
            benchmark::RegisterBenchmark(name.c_str(), BM_Tick, s, sz[0], sz[1])->Unit(benchmark::kMicrosecond);
        }
}
}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
